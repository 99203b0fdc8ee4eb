// Input events and script steps as short text, so a test compares a
// whole sequence at once and a failure shows what came instead:
// "down 41 'a'", "up 73 alt", "press right 10,20", "command F140".
#pragma once

#include "platform/kernel/Utf8.h"
#include "platform/backend/InputScript.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

// Reads the fields that belong to the event's kind and ignores the rest, so a stray value
// elsewhere does not show up in a comparison. The longest text built in the buffer, "release
// middle" with two eleven-character coordinates, takes 39 bytes with its terminator.
inline std::string Describe(const InputEvent& e) {
  char text[64];
  const char* button = e.Which == InputEvent::Button::Left    ? "left"
                       : e.Which == InputEvent::Button::Right ? "right"
                                                              : "middle";
  switch (e.Type) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
      std::string s = e.Type == InputEvent::Kind::KeyDown ? "down " : "up ";
      std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(e.VirtualKey));
      s += text;
      if (e.AltDown) s += " alt";
      const auto c = static_cast<unsigned>(e.Character);
      // Printable ASCII is shown as itself and other nonzero values as a hex escape, so Escape
      // reads "down 1B '\x1b'". Zero means the key gives no character, and nothing is added.
      if (c >= 0x20 && c < 0x7F) {
        s += std::string(" '") + static_cast<char>(c) + "'";
      } else if (c != 0) {
        std::snprintf(text, sizeof text, " '\\x%02x'", c);
        s += text;
      }
      return s;
    }
    case InputEvent::Kind::Char:
      // Encoded as UTF-8, so text beyond ASCII can be compared with a literal in the test.
      return std::string("char '") + utf8::Encode(e.Character) + "'";
    case InputEvent::Kind::MouseMove:
      std::snprintf(text, sizeof text, "move %d,%d", e.X, e.Y);
      return text;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
      std::snprintf(text, sizeof text, "%s %s %d,%d",
                    e.Type == InputEvent::Kind::ButtonDown ? "press" : "release", button, e.X, e.Y);
      return text;
    case InputEvent::Kind::Activation:
      // For an activation, Command serves as a flag: nonzero means the program became active.
      return e.Command != 0 ? "activate" : "deactivate";
    case InputEvent::Kind::SystemCommand:
      std::snprintf(text, sizeof text, "command %X", e.Command);
      return text;
    case InputEvent::Kind::DisplayChange:
      return "display change";
  }
  // Reached only by a value that matches no case above.
  return "?";
}

// Keeps order and count, so comparing the vectors also catches a missing, extra or misplaced
// event.
inline std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const InputEvent& e : events) out.push_back(Describe(e));
  return out;
}

// A step with its time: "100 down 41 'a'", "200 snapshot a.png",
// "250 windows w.txt", "300 stop".
inline std::string Describe(const ScriptStep& step) {
  // Each kind of step starts with its time, which lets one comparison cover both when and what.
  const std::string time = std::to_string(step.Time) + " ";
  switch (step.Type) {
    case ScriptStep::Kind::Input:
      return time + Describe(step.Event);
    case ScriptStep::Kind::Snapshot:
      return time + "snapshot " + step.File;
    case ScriptStep::Kind::Windows:
      return time + "windows " + step.File;
    case ScriptStep::Kind::Stop:
      return time + "stop";
  }
  return "?";
}

}  // namespace testsupport
