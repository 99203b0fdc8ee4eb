// The SDL backend against SDL's dummy video driver (no display needed),
// or against a real X server when SDL_VIDEODRIVER says so.
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/X11DesktopSize.h"

#include "platform/kernel/Clock.h"
#include "tests/platform/backend/DescribeInput.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Xlib's headers define words such as None and Bool as macros: they come last.
#include <X11/Xlib.h>

namespace {

using testsupport::Describe;

// An unset SDL_VIDEODRIVER and an empty one both give "dummy", so a plain run of the tests needs
// no display.
std::string VideoDriver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && *driver != 0 ? driver : "dummy";
}

class SdlBackendTest : public ::testing::Test {
 protected:
  // On the virtual clock, time moves only when something waits on it. A test that needs time to
  // pass by itself sets the real clock before it calls Make.
  void SetUp() override { SetClock(MakeVirtualClock()); }
  void TearDown() override {
    // The backend goes first, while a clock is still set for its destructor to use.
    Made.reset();
    SetClock(nullptr);
  }

  // A bad script or a backend that cannot be made is recorded as a test failure together with its
  // error text. The backend stays in Made, which owns it; the reference is only for convenience.
  Backend& Make(bool saverRun, const std::string& script = "") {
    SdlBackendOptions options;
    options.SaverRun = saverRun;
    // A windowed run has a fixed size, so tests can count on 319 and 199 as the largest
    // coordinates. A saver run leaves Size unset and is expected to take the display's own.
    if (!saverRun) options.Size = ScreenSize{320, 200};
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseInputScript(script, "s.txt", &steps, &error)) << error;
    options.Script = InputScript("s.txt", std::move(steps));
    Made = MakeSdlBackend(std::move(options), &error);
    if (!Made) ADD_FAILURE() << error;
    if (Made && VideoDriver() != "dummy") {
      // A real display reports the pointer that the new window appeared
      // under: move it away and let that settle before the test begins.
      SDL_WarpMouseGlobal(0, 0);
      // SDL_Delay passes real time whatever clock is set. The Pump after it throws its result
      // away, so the first Pump of a test does not see the pointer's arrival.
      SDL_Delay(300);
      Pump();
    }
    return *Made;
  }

  // Each call starts with an empty list, so the result holds only what this pump brought, as the
  // strings that the tests compare.
  std::vector<std::string> Pump() {
    std::vector<InputEvent> events;
    Made->PumpInput(events);
    return Describe(events);
  }

  // Declared before Made, so it is set before a backend can be made and outlives it. It writes
  // back the value it read, or "dummy" where there was none.
  testsupport::ScopedEnv Driver{"SDL_VIDEODRIVER", VideoDriver()};
  std::unique_ptr<Backend> Made;
};

// Fields not named here stay zero, among them the window's id and the repeat count. Any type but
// SDL_KEYDOWN gives a released key.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  return event;
}

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysWithTheirCharacters) {
  Make(false);
  struct Case {
    Uint32 Type;
    SDL_Keycode Sym;
    SDL_Scancode Code;
    Uint16 Mod;
    std::vector<std::string> Expected;
  };
  // Where a character comes with the key, the key press carries it: Ctrl+C gives 3, the letter's
  // place in the alphabet, and left Alt+F gives 'f'. Letting go of Alt still says "alt", though
  // SDL's modifiers are already clear by then. Keypad 7 is 67 with Num Lock on or off. An empty
  // list means that the key is swallowed.
  const Case cases[] = {
      // Printable characters come from the text input, not with the key.
      {SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {"down 41"}},
      {SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, {"down 41"}},
      {SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, {"down 43 '\\x03'"}},
      {SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT, {"down 46 alt 'f'"}},
      {SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, {"down 51 alt"}},  // AltGr types text
      {SDL_KEYDOWN, SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, {"down 31"}},
      {SDL_KEYDOWN, SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LSHIFT, {"down BD"}},
      {SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, {"down 09 '\\x09'"}},
      {SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {"down 08 '\\x08'"}},
      // A key of the layout's own (ü on a German keyboard) has no virtual
      // key; its character comes as text.
      {SDL_KEYDOWN, 0xFC, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, {}},
      {SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, {"down 73 alt"}},
      {SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, {"down 12 alt"}},
      {SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, {"up 12 alt"}},
      {SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {"down 1B '\\x1b'"}},
      {SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, {"down 0D '\\x0d'"}},
      {SDL_KEYDOWN, SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, {"down 67"}},
      {SDL_KEYDOWN, SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, {"down 67"}},
      {SDL_KEYDOWN, SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, {"down 2E"}},
      {SDL_KEYDOWN, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {"down 22"}},
      {SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, {"down 10"}},
      {SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, {"up 41"}},
      {SDL_KEYDOWN, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KMOD_NONE, {}},
  };
  for (const Case& c : cases) {
    SDL_Event event = KeyEvent(c.Type, c.Sym, c.Code, c.Mod);
    // SDL_PushEvent returns 1 only for an event that was queued; 0 means an event filter dropped
    // it, which must fail here too. One event is pumped at a time, so each expected list is the
    // whole answer to one key.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_EQ(Pump(), c.Expected) << SDL_GetKeyName(c.Sym);
  }
}

// Text input brings each character once, as the layout and input method
// made it; after a shortcut's key its text is dropped.
TEST_F(SdlBackendTest, TextInputBringsCharactersOnce) {
  Make(false);
  // An SDL text event carries its UTF-8 in a small fixed array; snprintf cuts longer text to fit
  // and ends it with a zero.
  const auto text = [](const char* utf8Text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8Text);
    return event;
  };
  // A key and its text are queued together and read by one pump. Four bytes holding two
  // characters, C3 A9 and C3 9F, must come out as two events. The text after right Alt+Q is kept
  // because that key brought no character; after Ctrl+C and left Alt+F it would be a second one.
  const struct {
    std::vector<SDL_Event> Events;
    std::vector<std::string> Expected;
  } cases[] = {
      {{KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE), text("a")}, {"down 41", "char 'a'"}},
      {{KeyEvent(SDL_KEYDOWN, SDLK_7, SDL_SCANCODE_7, KMOD_LSHIFT), text("/")}, {"down 37", "char '/'"}},
      {{text("\xC3\xBC")}, {"char '\xC3\xBC'"}},
      {{text("\xC3\xA9\xC3\x9F")}, {"char '\xC3\xA9'", "char '\xC3\x9F'"}},
      {{KeyEvent(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), text("@")}, {"down 51 alt", "char '@'"}},
      {{KeyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), text("c")}, {"down 43 '\\x03'"}},
      {{KeyEvent(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT), text("f")}, {"down 46 alt 'f'"}},
  };
  for (const auto& c : cases) {
    // Each event is copied because the cases are const and SDL_PushEvent takes a pointer to a
    // non-const event.
    for (SDL_Event e : c.Events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // The last expected string labels a failure, so no case here may have an empty list.
    EXPECT_EQ(Pump(), c.Expected) << c.Expected.back();
  }
}

// Positions are held inside the 320x200 screen: -5,999 becomes 0,199. Five events give four
// strings, because the release of the X1 button brings nothing. SDL's quit event arrives as a
// command, not as a stop.
TEST_F(SdlBackendTest, MouseInScreenCoordinatesAndTheCloseBox) {
  Make(false);
  SDL_Event events[5] = {};
  events[0].type = SDL_MOUSEMOTION;
  events[0].motion.x = 10;
  events[0].motion.y = 20;
  events[1].type = SDL_MOUSEMOTION;
  events[1].motion.x = -5;
  events[1].motion.y = 999;
  events[2].type = SDL_MOUSEBUTTONDOWN;
  events[2].button.button = SDL_BUTTON_RIGHT;
  events[2].button.x = 5;
  events[2].button.y = 6;
  events[3].type = SDL_MOUSEBUTTONUP;
  events[3].button.button = SDL_BUTTON_X1;
  events[4].type = SDL_QUIT;
  for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  EXPECT_EQ(Pump(), (std::vector<std::string>{"move 10,20", "move 0,199", "press right 5,6",
                                              "command F060"}));
}

TEST_F(SdlBackendTest, PresentsAtMostOnceARefresh) {
  // SDL_Delay below passes real time, which the virtual clock would not notice. The clock is set
  // before Make so that the backend lives with one clock from the start.
  SetClock(MakeRealClock());
  Make(false);
  Framebuffer& screen = Made->Screen();
  EXPECT_EQ(screen.Width(), 320);
  EXPECT_EQ(screen.Height(), 200);
  screen.MarkDirty(RECT{0, 0, 10, 10});
  // Longer than one refresh of any display above 10 Hz, so the next pump is free to present.
  SDL_Delay(100);
  Pump();
  EXPECT_FALSE(screen.HasDirty()) << "a change a refresh after the last present shows at once";
  screen.Row(3)[4] = 0xFF0000;
  // Right and bottom are exclusive: 4,3,5,4 is the single pixel in row 3, column 4, written just
  // above.
  screen.MarkDirty(RECT{4, 3, 5, 4});
  Pump();
  EXPECT_TRUE(screen.HasDirty()) << "a present sooner than a refresh waits";
  // Time enough for the next refresh at usual rates, so the held change has its turn before the
  // wait ends.
  const std::uint64_t deadline = PlatformClock().Now() + 60;
  Made->Wait(deadline);
  EXPECT_GE(PlatformClock().Now(), deadline);
  EXPECT_FALSE(screen.HasDirty()) << "the held present happened while waiting";
}

// One wait after another moves the clock from 0 to 50, 100 and 200. Wait(50) ends before the first
// script step. The waits without a deadline end only because the script still has a step to come.
TEST_F(SdlBackendTest, WaitJumpsTheVirtualClockAndWakesForInput) {
  Make(false, "at 100 key a\nat 200 stop");
  Made->Wait(50);
  EXPECT_EQ(PlatformClock().Now(), 50u);
  Made->Wait(std::nullopt);
  EXPECT_EQ(PlatformClock().Now(), 100u) << "the script's next event is a deadline too";
  // A scripted key is pressed and released in one step and brings its character with the press,
  // unlike a native letter, whose character comes as text.
  EXPECT_EQ(Pump(), (std::vector<std::string>{"down 41 'a'", "up 41"}));

  SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_NONE);
  SDL_PushEvent(&key);
  // The clock stays at 100 although the deadline is 150, because the queued key is already there.
  // No text event was pushed, so the key comes without a character.
  Made->Wait(150);
  EXPECT_EQ(PlatformClock().Now(), 100u) << "native input ends the wait at once";
  EXPECT_EQ(Pump(), std::vector<std::string>{"down 42"});

  // The step at 200 brings no input, only the request to stop, so the pump must come back empty.
  Made->Wait(std::nullopt);
  EXPECT_TRUE(Pump().empty());
  EXPECT_TRUE(Made->StopRequested());
  EXPECT_EQ(PlatformClock().Now(), 200u);
}

TEST_F(SdlBackendTest, AWaitAfterTheScriptsStopReturnsAtOnce) {
  // On X the wait blocks on the display's connection: nothing there tells
  // it that the script has stopped. Should it block, a pointer moved over
  // the full-screen window after a few seconds lets it go, late.
  SetClock(MakeRealClock());
  Make(true, "at 10 stop");
  // Goes past the script's step at 10, so that the pump finds the stop due before the wait under
  // test begins.
  PlatformClock().WaitUntil(20);
  Pump();
  // Checked before the thread exists: an ASSERT that left the function while the thread was still
  // joinable would end the whole program.
  ASSERT_TRUE(Made->StopRequested());
  std::atomic<bool> returned{false};
  // Looks every 20 ms for up to four seconds, so a wait that returns at once costs the join hardly
  // more than one sleep.
  std::thread rescue([&returned] {
    const auto late = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!returned && std::chrono::steady_clock::now() < late) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (returned) return;
    // The thread opens a connection of its own instead of sharing the backend's. Without an X
    // server, as under the dummy driver, this gives null and nothing is moved.
    if (Display* display = XOpenDisplay(nullptr)) {
      // Two different places, so the pointer really moves at least once wherever it stood before.
      // Closing the display sends both requests.
      XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, 7, 9);
      XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, 30, 40);
      XCloseDisplay(display);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  Made->Wait(std::nullopt);
  const auto took = std::chrono::steady_clock::now() - start;
  returned = true;
  rescue.join();
  // Two seconds lie well between a return at once and the rescue after four, so a blocked wait
  // fails the test without hanging it.
  EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(SdlBackendTest, TheRealClockWaitsUntilTheDeadline) {
  SetClock(MakeRealClock());
  Make(false);
  // Takes what making the window left in the queue; native input would end the wait before its
  // deadline.
  Pump();
  const auto start = std::chrono::steady_clock::now();
  // A deadline is a point on the platform clock, not a length of time. The steady clock measures
  // the upper bound independently of it.
  const std::uint64_t deadline = PlatformClock().Now() + 30;
  Made->Wait(deadline);
  EXPECT_GE(PlatformClock().Now(), deadline);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SdlBackendTest, ASaverRunCoversTheDisplayAndKeepsTheSystemSaverOff) {
  struct Case {
    bool SaverRun;
    bool SystemSaverAllowed;
    int Cursor;
  };
  // The saver run comes first, so the windowed run after it also shows that the hidden cursor and
  // the disabled system saver do not carry over.
  for (const Case& c : {Case{true, false, SDL_DISABLE}, Case{false, true, SDL_ENABLE}}) {
    Make(c.SaverRun);
    ASSERT_TRUE(Made);
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.SystemSaverAllowed) << c.SaverRun;
    // SDL_QUERY reads the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.Cursor) << c.SaverRun;
    if (c.SaverRun) {
      SDL_DisplayMode desktop{};
      ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
      EXPECT_EQ(Made->Screen().Width(), desktop.w);
      EXPECT_EQ(Made->Screen().Height(), desktop.h);
    }
    // Asks for the pointer in the saver run, which hid it, and hides it in the windowed run, so
    // both directions are tried.
    Made->SetPointerVisible(c.SaverRun);  // the other way round
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.Cursor == SDL_ENABLE ? SDL_DISABLE : SDL_ENABLE);
    // Assigning a new backend in Make would destroy the old one only after the new one was made.
    // Resetting here keeps two from sharing SDL's global state.
    Made.reset();
  }
}

// A saver run is told the screen's size before its window is made; on an
// X server first from the server itself, before SDL has started, and that
// answer is SDL's own.
TEST_F(SdlBackendTest, ASaverRunIsToldTheScreensSizeAndOnXBeforeSdlStarts) {
  struct Call {
    int Width;
    int Height;
    bool SdlStarted;
  };
  std::vector<Call> calls;
  SdlBackendOptions options;
  options.SaverRun = true;
  // Holds a reference to calls, which must outlive the making of the backend. SDL_WasInit tells
  // whether video was already running at the moment of the call.
  options.ScreenSizeKnown = [&calls](int width, int height) {
    calls.push_back(Call{width, height, SDL_WasInit(SDL_INIT_VIDEO) != 0});
  };
  std::string error;
  Made = MakeSdlBackend(std::move(options), &error);
  ASSERT_TRUE(Made) << error;
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  const bool x11 = VideoDriver() == "x11";
  // The count must hold before front() and back() are used. On X the first call precedes SDL's
  // start and the second follows it; on other drivers one call is both front and back.
  ASSERT_EQ(calls.size(), x11 ? 2u : 1u);
  EXPECT_EQ(calls.front().SdlStarted, !x11);
  for (const Call& call : calls) {
    EXPECT_EQ(call.Width, desktop.w);
    EXPECT_EQ(call.Height, desktop.h);
  }
  EXPECT_TRUE(calls.back().SdlStarted);
}

// An output counts as shown only when it is connected and has a size, so "off" fails for want of a
// size and "unplugged" although it has one. With primary 3 listed first, "off" is skipped and the
// next in the list, "right", gives 1080x1920. Id 0 matches no output here and stands for no
// primary.
TEST(X11DesktopSizeTest, TheFirstDisplayIsThePrimaryOutputWhenShownElseTheFirstShown) {
  const ScreenSize screen{3840, 1080};
  const X11Output left{1, true, ScreenSize{1920, 1080}};
  const X11Output right{2, true, ScreenSize{1080, 1920}};  // turned
  const X11Output off{3, true, std::nullopt};
  const X11Output unplugged{4, false, ScreenSize{1024, 768}};
  struct Case {
    std::vector<X11Output> Outputs;
    std::uint64_t Primary;
    int Width;
    int Height;
  };
  const Case cases[] = {
      {{left, right}, 2, 1080, 1920},         // the primary, wherever it is listed
      {{left, right}, 0, 1920, 1080},         // no primary: the first shown
      {{off, right, left}, 3, 1080, 1920},    // a primary not shown is passed over
      {{unplugged, left}, 4, 1920, 1080},     // so is one not connected
      {{off, unplugged}, 3, 3840, 1080},      // nothing shown: the whole screen
      {{}, 0, 3840, 1080},
  };
  for (const Case& c : cases) {
    const ScreenSize size = ChooseFirstDisplaySize(c.Outputs, c.Primary, screen);
    EXPECT_EQ(size.Width, c.Width) << c.Primary << " of " << c.Outputs.size();
    EXPECT_EQ(size.Height, c.Height) << c.Primary << " of " << c.Outputs.size();
  }
}

TEST(X11DesktopSizeTest, SdlIsTakenToUseXOnlyWhereItWould) {
  struct Case {
    const char* Display;
    const char* Wayland;
    const char* Driver;
    bool X11;
  };
  // DISPLAY must be set and not empty in every case. A named driver then decides alone, so "x11"
  // wins even with a Wayland display present. With no driver named, a Wayland display rules X out.
  const Case cases[] = {
      {":5", nullptr, nullptr, true},      {":5", "wayland-1", nullptr, false}, {":5", "wayland-1", "x11", true},
      {":5", nullptr, "wayland", false},   {":5", nullptr, "dummy", false},     {nullptr, nullptr, "x11", false},
      {"", nullptr, nullptr, false},
  };
  // Null becomes an empty optional, which keeps "no value" apart from the empty DISPLAY of the
  // last case.
  const auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
  for (const Case& c : cases) {
    // The three settings last for one turn of the loop, so no case sees another's.
    testsupport::ScopedEnv display("DISPLAY", value(c.Display));
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", value(c.Wayland));
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", value(c.Driver));
    EXPECT_EQ(SdlWillUseX11(), c.X11) << (c.Display ? c.Display : "-") << " " << (c.Wayland ? c.Wayland : "-")
                                      << " " << (c.Driver ? c.Driver : "-");
  }
}

// No server is expected under so high a number. The failed connection has to come back as an empty
// optional.
TEST(X11DesktopSizeTest, AServerThatIsNotThereGivesNoAnswer) {
  testsupport::ScopedEnv display("DISPLAY", std::string(":9876"));
  EXPECT_FALSE(QueryX11FirstDisplaySize().has_value());
}

TEST_F(SdlBackendTest, NoDisplayIsAClearError) {
  // Hides the fixture's driver setting until the end of the test. The backend is made directly,
  // since Make would record the expected error as a failure.
  testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  std::string error;
  EXPECT_EQ(MakeSdlBackend(SdlBackendOptions{}, &error), nullptr);
  // Only the beginning and the advice on running without a display are fixed; the reason in
  // between is left open.
  EXPECT_THAT(error, ::testing::StartsWith("SDL cannot open the display: "));
  EXPECT_THAT(error, ::testing::HasSubstr("GLIMMER_BACKEND=headless"));
}

}  // namespace
