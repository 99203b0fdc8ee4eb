// The contract every display backend fills: where input comes from, how
// the program yields when it has nothing to do, and (with a display) where
// the screen goes. The headless backend fills it with no display at all;
// the SDL2 backend with a real window.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One piece of input, as the backend saw it. Keys carry Windows
// virtual-key codes and, on KeyDown, the ASCII character the key makes (0
// for none), which TranslateMessage turns into WM_CHAR; a Char event is a
// character that comes without a key (any Unicode code point: what the
// keyboard layout, a dead key or an input method made).
struct InputEvent {
  // SystemCommand: the system asks for something of the active window
  // (Command holds the SC_ value, e.g. SC_SCREENSAVE).
  // Activation: the program gains (Command 1) or loses (Command 0) the
  // user's attention, as when another program's window takes the focus.
  // DisplayChange: the backend has given the screen's framebuffer a new
  // size (a host's window was resized).
  enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, SystemCommand, Activation, DisplayChange };
  enum class Button { Left, Right, Middle };
  Kind Type = Kind::KeyDown;
  int VirtualKey = 0;  // KeyDown, KeyUp
  bool AltDown = false;  // Alt is held: the key is a system key
  char32_t Character = 0;  // KeyDown (ASCII), Char (a code point)
  int X = 0;           // mouse events, screen coordinates
  int Y = 0;
  Button Which = Button::Left;
  unsigned Command = 0;  // SystemCommand
};

// A backend owns the screen's framebuffer: gdi draws into it and marks
// what changed, and a backend with a display shows the changed rectangles
// while it pumps input and waits (at most once a refresh).
class Backend {
 public:
  virtual ~Backend() = default;
  Framebuffer& Screen() { return screen_; }
  const Framebuffer& Screen() const { return screen_; }

  virtual const char* Name() const = 0;
  // Appends the input that is due by now to out.
  virtual void PumpInput(std::vector<InputEvent>& out) = 0;
  // When the next input the backend knows of in advance is due (scripted
  // input), on the platform clock.
  virtual std::optional<std::uint64_t> NextInputTime() const = 0;
  // Yields the processor until the platform clock reaches deadline, or
  // native input arrives. Without a deadline it waits for input alone.
  virtual void Wait(std::optional<std::uint64_t> deadline) = 0;
  // True once the backend wants the program to end at once (a scripted
  // "stop"); the message loop then ends the program with status 0.
  virtual bool StopRequested() const = 0;
  // Shows or hides the mouse pointer over the screen.
  virtual void SetPointerVisible(bool visible) = 0;
  // Keeps the keyboard and the pointer in the screen's window (true) or
  // lets them go, so that no other program of the display takes them
  // meanwhile. Only a backend whose window shares a desktop with other
  // programs has anything to keep; the others keep this default.
  virtual void SetInputGrab(bool grab) { (void)grab; }

  // Sound (a movie's): signed 16-bit samples, channels interleaved.
  // OpenAudio starts an output that plays what is queued as it comes, and
  // is false where the backend has no sound: then nothing is played. A
  // backend without a speaker (headless, tests) keeps these defaults.
  virtual bool OpenAudio(int sampleRate, int channels) {
    (void)sampleRate;
    (void)channels;
    return false;
  }
  // count is the number of samples in all channels together.
  virtual void QueueAudio(const std::int16_t* samples, std::size_t count) {
    (void)samples;
    (void)count;
  }
  // Stops the output at once; what is queued is dropped.
  virtual void CloseAudio() {}

  // The scale the program's own windows are drawn at (UiScale.h), chosen
  // as the backend was made; the screen of a configuration run is that
  // many times the size it would have at scale 1.
  int UiScale() const { return uiScale_; }
  void SetUiScale(int scale) { uiScale_ = scale; }

 private:
  Framebuffer screen_{640, 480};
  int uiScale_ = 1;
};

// The headless backend: no display, no native input.
std::unique_ptr<Backend> MakeHeadlessBackend();

Backend& PlatformBackend();
void SetBackend(std::unique_ptr<Backend> backend);
