// The Wayland backend against a compositor of the test's own: the layer
// surface it asks for, the buffers it commits (what each holds, what it
// damages, how it takes turns with them), that it presents only when the
// compositor's frame callback came, a new size from a later configure,
// and the end when the surface is closed or the connection goes.
#include "platform/backend/wayland/WaylandBackend.h"

#include "platform/backend/wayland/LayerShell.h"
#include "platform/kernel/Clock.h"
#include "tests/platform/backend/wayland/FakeCompositor.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Box = FakeCompositor::Box;
using std::chrono::milliseconds;

constexpr milliseconds LIMIT(5000);

class WaylandBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(MakeRealClock()); }

  std::unique_ptr<Backend> Open(FakeCompositor& compositor, const std::string& output = "",
                                std::string* error = nullptr) {
    testsupport::ScopedEnv socket("WAYLAND_SOCKET", std::to_string(compositor.ClientEnd()));
    WaylandBackendOptions options;
    options.Output = output;
    return MakeWaylandBackend(std::move(options), error);
  }

  // Lets the backend run, as the message loop does, until done() or LIMIT.
  bool RunUntil(Backend& backend, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + LIMIT;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      backend.Wait(PlatformClock().Now() + 10);
      backend.PumpInput(events_);
    }
    return true;
  }
  void RunFor(Backend& backend, milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    RunUntil(backend, [&] { return std::chrono::steady_clock::now() > end; });
  }

  // Fills r of the screen and of expected_ (the screen's content as it
  // should be shown) with colour.
  void Fill(Backend& backend, const Box& r, std::uint32_t colour) {
    Framebuffer& screen = backend.Screen();
    expected_.resize(static_cast<std::size_t>(screen.Width()) * screen.Height());
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        screen.Row(y)[x] = colour;
        expected_[static_cast<std::size_t>(y) * screen.Width() + x] = colour;
      }
    }
    screen.MarkDirty(RECT{r.Left, r.Top, r.Right, r.Bottom});
  }

  std::vector<InputEvent> events_;
  std::vector<std::uint32_t> expected_;
};

TEST_F(WaylandBackendTest, ABackgroundSurfaceOverTheOutputPresentedAtTheCompositorsPace) {
  FakeCompositor compositor({});
  std::string error;
  std::unique_ptr<Backend> backend = Open(compositor, "", &error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->Screen().Width(), 800);
  EXPECT_EQ(backend->Screen().Height(), 600);
  const FakeCompositor::LayerState layer = compositor.Layer();
  EXPECT_TRUE(layer.Made);
  EXPECT_EQ(layer.Output, "FAKE-1");
  EXPECT_EQ(layer.Layer, static_cast<std::uint32_t>(Layer::Background));
  EXPECT_EQ(layer.Anchor, ANCHOR_TOP | ANCHOR_BOTTOM | ANCHOR_LEFT | ANCHOR_RIGHT);
  EXPECT_EQ(layer.ExclusiveZone, -1);
  EXPECT_EQ(layer.KeyboardInteractivity, static_cast<std::uint32_t>(KeyboardInteractivity::None));
  EXPECT_TRUE(layer.InputRegionEmpty) << "input goes past the surface to the host";

  Fill(*backend, {0, 0, 800, 600}, 0x102030);
  ASSERT_TRUE(RunUntil(*backend, [&] { return compositor.Commits().size() == 1; }));
  EXPECT_EQ(compositor.Layer().Acked, std::vector<std::uint32_t>{1}) << "the configure is acked before a commit";
  // Each present after the first: what is drawn, the rectangle it damages,
  // and which earlier present's buffer it reuses (-1: a new one). The
  // compositor keeps the buffer it shows until the next commit.
  struct Step {
    Box Drawn;
    std::uint32_t Colour;
    int SameBufferAs;
  };
  const Step steps[] = {
      {{10, 20, 110, 70}, 0xFF0000, -1},
      {{500, 400, 520, 590}, 0x00FF00, 0},
      {{0, 0, 800, 1}, 0x0000FF, 1},
      {{300, 300, 301, 301}, 0xFFFFFF, 2},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    Fill(*backend, step.Drawn, step.Colour);
    // No present before the compositor has shown the last one.
    RunFor(*backend, milliseconds(100));
    ASSERT_EQ(compositor.Commits().size(), i + 1) << "step " << i;
    compositor.FrameDone();
    ASSERT_TRUE(RunUntil(*backend, [&] { return compositor.Commits().size() == i + 2; })) << "step " << i;
    const std::vector<FakeCompositor::Commit> commits = compositor.Commits();
    const FakeCompositor::Commit& commit = commits.back();
    EXPECT_EQ(commit.Damage, std::vector<Box>{step.Drawn}) << "step " << i;
    EXPECT_TRUE(commit.Pixels == expected_) << "step " << i << ": the buffer shows another screen";
    if (step.SameBufferAs < 0) {
      for (std::size_t j = 0; j + 1 < commits.size(); ++j) EXPECT_NE(commit.Buffer, commits[j].Buffer) << i;
    } else {
      EXPECT_EQ(commit.Buffer, commits[static_cast<std::size_t>(step.SameBufferAs)].Buffer) << "step " << i;
    }
  }
  EXPECT_EQ(compositor.Commits().front().Damage, (std::vector<Box>{Box{0, 0, 800, 600}}));
}

TEST_F(WaylandBackendTest, ALaterConfigureOfAnotherSizeMakesANewScreen) {
  FakeCompositor compositor({});
  std::unique_ptr<Backend> backend = Open(compositor);
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(RunUntil(*backend, [&] { return compositor.Commits().size() == 1; }));
  compositor.Configure(640, 480);
  compositor.FrameDone();
  ASSERT_TRUE(RunUntil(*backend, [&] { return !events_.empty(); }));
  EXPECT_EQ(events_.front().Type, InputEvent::Kind::DisplayChange);
  EXPECT_EQ(backend->Screen().Width(), 640);
  EXPECT_EQ(backend->Screen().Height(), 480);
  // The compositor reads the ack in its own thread: by the next commit,
  // which follows it on the connection, it has.
  ASSERT_TRUE(RunUntil(*backend, [&] { return compositor.Commits().size() == 2; }));
  EXPECT_EQ(compositor.Layer().Acked, (std::vector<std::uint32_t>{1, 2}));
  const FakeCompositor::Commit commit = compositor.Commits().back();
  EXPECT_EQ(commit.Width, 640);
  EXPECT_EQ(commit.Height, 480);
  EXPECT_EQ(commit.Damage, (std::vector<Box>{Box{0, 0, 640, 480}}));

  // The same size again changes nothing.
  events_.clear();
  compositor.Configure(640, 480);
  EXPECT_TRUE(RunUntil(*backend, [&] { return compositor.Layer().Acked.size() == 3; }));
  RunFor(*backend, milliseconds(100));
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(compositor.Layer().Acked, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(WaylandBackendTest, TheShowEndsWhenTheSurfaceIsClosedOrTheConnectionGoes) {
  for (const bool close : {true, false}) {
    FakeCompositor compositor({});
    std::unique_ptr<Backend> backend = Open(compositor);
    ASSERT_NE(backend, nullptr);
    RunFor(*backend, milliseconds(50));
    EXPECT_FALSE(backend->StopRequested());
    if (close) {
      compositor.Close();
    } else {
      compositor.Disconnect();
    }
    EXPECT_TRUE(RunUntil(*backend, [&] { return backend->StopRequested(); })) << (close ? "closed" : "gone");
  }
}

TEST_F(WaylandBackendTest, TheOutputByNameAndWhatNoCompositorCanShow) {
  struct Case {
    FakeCompositor::Options Compositor;
    std::string Output;
    std::string Error;  // empty: made, on Chosen
    std::string Chosen;
  };
  const Case cases[] = {
      {{true, {"FAKE-1", "FAKE-2"}, 4, 800, 600}, "FAKE-2", "", "FAKE-2"},
      {{true, {"FAKE-1", "FAKE-2"}, 4, 800, 600}, "", "", "FAKE-1"},
      {{true, {"FAKE-1", "FAKE-2"}, 4, 800, 600},
       "DP-3",
       "the Wayland compositor has no output named \"DP-3\" (it has FAKE-1, FAKE-2)",
       ""},
      // Outputs without names: none can be matched, the first is taken.
      {{true, {"FAKE-1", "FAKE-2"}, 3, 800, 600}, "FAKE-2", "", "FAKE-1"},
      {{false, {"FAKE-1"}, 4, 800, 600}, "", "the Wayland compositor has no layer shell (zwlr_layer_shell_v1)", ""},
      {{true, {}, 4, 800, 600}, "", "the Wayland compositor has no output", ""},
  };
  for (const Case& c : cases) {
    FakeCompositor compositor(c.Compositor);
    std::string error;
    std::unique_ptr<Backend> backend = Open(compositor, c.Output, &error);
    if (!c.Error.empty()) {
      EXPECT_EQ(backend, nullptr) << c.Error;
      EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
      continue;
    }
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(compositor.Layer().Output, c.Chosen) << c.Output;
  }
}

}  // namespace
