/*
 * Checks how environment variables pick a display backend, size its screen and turn unusable
 * settings into error text. A fixture first gives the variables a known state; the table-driven
 * cases then overlay their own values with scoped objects, call MakeBackendFromEnvironment and
 * look at either the backend returned or the message left in the error string. Overlays declared
 * inside a loop are destroyed at the end of each pass, so one case does not lean on another. The
 * size parser is checked separately, without the environment.
 */
#include "platform/backend/BackendFactory.h"

#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testsupport::ScopedEnv;

TEST(ScreenSizeTest, ParsesWidthByHeight) {
  struct Case {
    const char* Text;
    int Width;
    int Height;
  };
  // Both limits are inclusive, 16 and 16384, and the separator may be a capital X.
  const Case good[] = {{"640x480", 640, 480}, {"16X16", 16, 16}, {"16384x16384", 16384, 16384}};
  for (const Case& c : good) {
    const std::optional<ScreenSize> size = ParseScreenSize(c.Text);
    // Stops the test here on a refused text, since the next lines dereference the optional.
    ASSERT_TRUE(size) << c.Text;
    EXPECT_EQ(size->Width, c.Width) << c.Text;
    EXPECT_EQ(size->Height, c.Height) << c.Text;
  }
  // 15 and 16385 lie just outside the limits. Signs, spaces and a trailing x are refused too, so
  // the whole text has to match and nothing is trimmed. The last entry has a width too big for 32
  // bits as well as a height below 16.
  for (const char* bad : {"", "640", "640x", "x480", "15x480", "640x16385", "-640x480", "+640x480",
                          "640x480x", " 640x480", "640 x 480", "6a0x480", "99999999999x1"}) {
    EXPECT_EQ(ParseScreenSize(bad).has_value(), false) << bad;
  }
}

class BackendFactoryTest : public ::testing::Test {
 protected:
  // Every setting the factory reads starts unset; SDL draws nowhere.
  ScopedEnv Backend_{"GLIMMER_BACKEND", std::nullopt};
  ScopedEnv Screen_{"GLIMMER_SCREEN", std::nullopt};
  ScopedEnv Script_{"GLIMMER_SCRIPT", std::nullopt};
  ScopedEnv Display_{"DISPLAY", std::nullopt};
  ScopedEnv Wayland_{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv Driver_{"SDL_VIDEODRIVER", "dummy"};
  testsupport::TempDir Dir;
};

TEST_F(BackendFactoryTest, ChoosesTheBackendAndSizesTheScreen) {
  // The stop at 5 is the script's only step, so a next input time of 5 shows that the script was
  // loaded.
  testsupport::WriteText(Dir.File("good.txt"), "# nothing but a stop\nat 5 stop\n");
  struct Case {
    std::optional<std::string> Backend;
    std::optional<std::string> Screen;
    std::optional<std::string> Display;
    std::optional<std::string> Script;
    const char* Name;
    int Width;
    int Height;
  };
  // Without GLIMMER_SCREEN, headless gets 640x480 and sdl 1024x768. The last case names no
  // backend: DISPLAY alone leads to sdl.
  const Case cases[] = {
      {"headless", std::nullopt, std::nullopt, std::nullopt, "headless", 640, 480},
      {"headless", "320x200", ":0", Dir.File("good.txt"), "headless", 320, 200},
      {"sdl", std::nullopt, std::nullopt, std::nullopt, "sdl", 1024, 768},
      {"sdl", "300x100", std::nullopt, std::nullopt, "sdl", 300, 100},
      {std::nullopt, "200x150", ":99", std::nullopt, "sdl", 200, 150},
  };
  for (const Case& c : cases) {
    ScopedEnv backend("GLIMMER_BACKEND", c.Backend);
    ScopedEnv screen("GLIMMER_SCREEN", c.Screen);
    ScopedEnv display("DISPLAY", c.Display);
    ScopedEnv script("GLIMMER_SCRIPT", c.Script);
    std::string error;
    std::unique_ptr<Backend> made = MakeBackendFromEnvironment(BackendOptions{}, &error);
    ASSERT_NE(made, nullptr) << c.Name << ": " << error;
    EXPECT_STREQ(made->Name(), c.Name);
    EXPECT_EQ(made->Screen().Width(), c.Width) << c.Name;
    EXPECT_EQ(made->Screen().Height(), c.Height) << c.Name;
    EXPECT_EQ(made->NextInputTime(), c.Script ? std::optional<std::uint64_t>(5) : std::nullopt);
  }
}

TEST_F(BackendFactoryTest, ABadSettingIsAClearError) {
  testsupport::WriteText(Dir.File("bad.txt"), "at 0 key a\nat 1 kye b\n");
  struct Case {
    const char* Variable;
    std::string Value;
    std::string Error;
  };
  const Case cases[] = {
      {"GLIMMER_BACKEND", "x11", "GLIMMER_BACKEND must be \"sdl\", \"headless\" or \"wayland\", not \"x11\""},
      {"GLIMMER_BACKEND", "wayland", "GLIMMER_BACKEND=wayland draws only a host's layer surface"},
      {"GLIMMER_SCREEN", "640by480",
       "GLIMMER_SCREEN must be WIDTHxHEIGHT with each side from 16 to 16384 (e.g. 640x480), not "
       "\"640by480\""},
      {"GLIMMER_SCRIPT", Dir.File("bad.txt"), Dir.File("bad.txt") + ":2: unknown command 'kye'"},
      {"GLIMMER_SCRIPT", Dir.File("none.txt"), "cannot read the script \"" + Dir.File("none.txt")},
  };
  for (const Case& c : cases) {
    // One variable is set per case while the fixture keeps the others unset, so the error can come
    // only from this setting.
    ScopedEnv setting(c.Variable, c.Value);
    std::string error;
    EXPECT_EQ(MakeBackendFromEnvironment(BackendOptions{}, &error), nullptr) << c.Variable;
    // Only the beginning is compared, because a message may go on: the unreadable script's
    // expected text ends before the closing quote.
    EXPECT_THAT(error, ::testing::StartsWith(c.Error));
  }
}

TEST_F(BackendFactoryTest, ALayerSurfaceIsTheWaylandBackendsAndTakesItsOutputsSize) {
  // No compositor answers at this name: the error shows which backend was
  // chosen, and that it looked for one.
  ScopedEnv wayland("WAYLAND_DISPLAY", "glimmer-test-no-compositor");
  // libwayland prefers an inherited connection in WAYLAND_SOCKET to the display name, so a value
  // left from the surrounding session would bypass the name above.
  ScopedEnv socket("WAYLAND_SOCKET", std::nullopt);
  // A relative display name is looked up in this directory; the fresh temporary one holds no such
  // socket.
  ScopedEnv runtime("XDG_RUNTIME_DIR", Dir.Path().string());
  struct Case {
    std::optional<std::string> Backend;
    std::optional<std::string> Screen;
    std::string Error;
  };
  // The first two cases reach the connection attempt, whether or not the backend is named. In the
  // third the complaint about the size comes instead of the connection error.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "cannot connect to the Wayland compositor"},
      {"wayland", std::nullopt, "cannot connect to the Wayland compositor"},
      {std::nullopt, "640x480", "GLIMMER_SCREEN does not apply on Wayland"},
  };
  BackendOptions options;
  options.SaverRun = true;
  // With no backend named, having a layer is what leads to Wayland.
  options.Layer = HostLayer{};
  for (const Case& c : cases) {
    ScopedEnv backend("GLIMMER_BACKEND", c.Backend);
    ScopedEnv screen("GLIMMER_SCREEN", c.Screen);
    std::string error;
    EXPECT_EQ(MakeBackendFromEnvironment(options, &error), nullptr) << c.Error;
    EXPECT_THAT(error, ::testing::StartsWith(c.Error));
  }
  // Host mode's rules without a display, for tests.
  ScopedEnv backend("GLIMMER_BACKEND", "headless");
  std::string error;
  // The options still carry the layer, so an explicit headless setting outranks it.
  std::unique_ptr<Backend> made = MakeBackendFromEnvironment(options, &error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_STREQ(made->Name(), "headless");
}

}  // namespace
