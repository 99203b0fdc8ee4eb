// A backend for tests: input is queued by the test with a due time, and
// waiting moves the (virtual) platform clock.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/Keys.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Utf8.h"

#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class FakeBackend final : public Backend {
 public:
  const char* Name() const override { return "fake"; }
  void PumpInput(std::vector<InputEvent>& out) override {
    const std::uint64_t now = PlatformClock().Now();
    while (!pending_.empty() && pending_.front().first <= now) {
      out.push_back(pending_.front().second);
      pending_.pop_front();
    }
  }
  std::optional<std::uint64_t> NextInputTime() const override {
    if (pending_.empty()) return std::nullopt;
    return pending_.front().first;
  }
  void Wait(std::optional<std::uint64_t> deadline) override {
    ++Waits;
    if (deadline) PlatformClock().WaitUntil(*deadline);
  }
  bool StopRequested() const override { return false; }
  void SetPointerVisible(bool visible) override { PointerVisible = visible; }
  void SetInputGrab(bool grab) override { InputGrabbed = grab; }
  // Sound is taken only when HasSound is set; it is counted, not played.
  bool OpenAudio(int sampleRate, int channels) override {
    (void)sampleRate;
    (void)channels;
    return HasSound;
  }
  void QueueAudio(const std::int16_t* samples, std::size_t count) override {
    (void)samples;
    SamplesQueued += count;
  }

  // Input due at time at (events must be added in time order).
  void Add(std::uint64_t at, InputEvent event) { pending_.emplace_back(at, event); }

  int Waits = 0;
  bool PointerVisible = true;
  bool InputGrabbed = false;
  bool HasSound = false;
  std::size_t SamplesQueued = 0;  // in all channels together

 private:
  std::deque<std::pair<std::uint64_t, InputEvent>> pending_;
};

// A mouse event at x, y (screen pixels): a move, or the left button.
inline InputEvent MouseEvent(InputEvent::Kind kind, int x, int y) {
  InputEvent e;
  e.Type = kind;
  e.X = x;
  e.Y = y;
  return e;
}
inline InputEvent MouseMove(int x, int y) { return MouseEvent(InputEvent::Kind::MouseMove, x, y); }

// The modifiers held while a key goes down.
struct Held {
  bool Shift = false;
  bool Control = false;
  bool Alt = false;
};

// A key going down as a keyboard sends it: with the character the key
// makes under the modifiers held (as the script's keys carry it), and
// Alt marking a system key.
inline InputEvent KeyDownEvent(int vk, Held held = {}) {
  InputEvent e;
  e.Type = InputEvent::Kind::KeyDown;
  e.VirtualKey = vk;
  e.AltDown = held.Alt;
  e.Character = static_cast<unsigned char>(KeyCharacter(vk, held.Shift, held.Control));
  return e;
}
inline InputEvent KeyUpEvent(int vk, Held held = {}) {
  InputEvent e;
  e.Type = InputEvent::Kind::KeyUp;
  e.VirtualKey = vk;
  e.AltDown = held.Alt;
  return e;
}

// Each character of UTF-8 text as a character without a key.
inline std::vector<InputEvent> TextEvents(std::string_view text) {
  std::vector<InputEvent> events;
  for (std::size_t at = 0; at < text.size(); at = utf8::Next(text, at)) {
    InputEvent e;
    e.Type = InputEvent::Kind::Char;
    e.Character = utf8::DecodeAt(text, at).Code;
    events.push_back(e);
  }
  return events;
}

}  // namespace testsupport
