/*
 * Turns a text of timed commands into a list of steps and plays them back as time passes. Load
 * reads the file and ParseInputScript goes through its lines, giving each command to a LineParser
 * that appends steps to one shared list; the list is handed over only when the whole text parses.
 * Run then performs the steps that are due: input goes to the caller's list, while snapshots and
 * window lists are written at once. NextTime tells a waiting backend when to come back. Run walks
 * the steps with a single index, which works because parsing refuses times that go backwards.
 */
#include "platform/backend/InputScript.h"

#include "platform/kernel/FileContents.h"
#include "platform/kernel/Utf8.h"

#include "platform/backend/Keys.h"
#include "platform/backend/Snapshot.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

constexpr unsigned SC_SCREENSAVE_COMMAND = 0xF140;

// A static inside a function is made at the first call, so a writer can be set even while other
// globals are still being constructed.
WindowListWriter& ListWriter() {
  static WindowListWriter writer;
  return writer;
}

// Writes the window layer's list to path, replacing what was there as a
// whole: a script or test reading it while it is written again sees the
// old list or the new one, never half of one.
bool WriteWindowList(const std::string& path, std::string* error) {
  // With no writer set the file is still written, only empty.
  const std::string text = ListWriter() ? ListWriter()() : std::string();
  if (!kernel::ReplaceFileContents(path, text, 0644)) {
    *error = "cannot write the window list \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Carriage return counts as space, so Trim also removes what a CRLF line end leaves after getline.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Takes the next word off the front of text.
std::string_view NextWord(std::string_view& text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  // The separator after the word stays at the front of text. Type depends on that to tell the one
  // separating space from spaces that are to be typed.
  text.remove_prefix(end);
  return word;
}

// The whole word must be the number: "12px" fails because ptr stops before end, and a value too
// large for T fails through ec. A minus sign is accepted for the int coordinates but not for the
// unsigned time.
template <typename T>
bool ParseNumber(std::string_view word, T* value) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

// The parse of one line; Fail() records the first complaint.
class LineParser {
 public:
  // Made anew for each line, while steps is the list shared by all lines. The parser holds it by
  // reference, so the list must outlive it.
  LineParser(std::uint64_t time, int line, std::vector<ScriptStep>& steps)
      : time_(time), line_(line), steps_(steps) {}

  // Returns false so that a command can complain and give up in one return statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  const std::string& Error() const { return error_; }

  bool Command(std::string_view command, std::string_view rest) {
    if (command == "key") return Key(rest);
    if (command == "type") return Type(rest);
    if (command == "move") return Move(rest);
    if (command == "click") return Click(rest);
    if (command == "snapshot") return FileStep(rest, ScriptStep::Kind::Snapshot, "snapshot screen.png");
    if (command == "windows") return FileStep(rest, ScriptStep::Kind::Windows, "windows list.txt");
    if (command == "screensave") return ScreenSave(rest);
    if (command == "deactivate" || command == "activate") return Activation(command, rest);
    if (command == "stop") return Stop(rest);
    return Fail("unknown command '" + std::string(command) + "'");
  }

 private:
  void AddInput(const InputEvent& event) {
    ScriptStep step;
    step.Time = time_;
    step.Line = line_;
    step.Event = event;
    steps_.push_back(step);
  }

  void AddKey(InputEvent::Kind kind, int virtualKey, bool alt, char character) {
    InputEvent event;
    event.Type = kind;
    event.VirtualKey = virtualKey;
    event.AltDown = alt;
    event.Character = character;
    AddInput(event);
  }

  // Takes rest by value, so looking for a further word does not move the caller's view.
  bool NoMore(std::string_view rest, std::string_view command) {
    std::string_view extra = NextWord(rest);
    if (extra.empty()) return true;
    return Fail("unexpected '" + std::string(extra) + "' after " + std::string(command));
  }

  // "Alt+F4": the keys go down in order and come up in reverse.
  bool Key(std::string_view rest) {
    std::string_view combo = NextWord(rest);
    if (combo.empty()) return Fail("key needs a key name, e.g. 'key Escape' or 'key Alt+F4'");
    std::vector<int> keys;
    for (;;) {
      const std::size_t plus = combo.find('+');
      const std::string_view name = combo.substr(0, plus);
      const std::optional<int> key = KeyFromName(name);
      // All names are looked up before a step is added, so a bad name late in the combination
      // leaves no half-pressed keys in the list.
      if (!key) return Fail("unknown key '" + std::string(name) + "'");
      keys.push_back(*key);
      if (plus == std::string_view::npos) break;
      combo.remove_prefix(plus + 1);
    }
    if (!NoMore(rest, "the key")) return false;
    bool alt = false;
    bool shift = false;
    bool control = false;
    // The modifiers build up in the order written, and a modifier's own key down already carries
    // its flag. With vk::MENU before F4, both key downs have AltDown set; in the reverse order F4
    // would go down without it.
    for (int key : keys) {
      alt = alt || key == vk::MENU;
      shift = shift || key == vk::SHIFT;
      control = control || key == vk::CONTROL;
      AddKey(InputEvent::Kind::KeyDown, key, alt, KeyCharacter(key, shift, control));
    }
    // alt keeps its final value here, so every key up of a combination with vk::MENU reports
    // AltDown, that of vk::MENU itself included.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      AddKey(InputEvent::Kind::KeyUp, *it, alt, 0);
    return true;
  }

  // The text is the rest of the line after the one space that follows
  // "type" (the line's trailing spaces are already gone). It is UTF-8: an
  // ASCII character is typed with its key, any other comes as a character
  // without a key, as an input method gives it.
  bool Type(std::string_view rest) {
    // Only one character is removed: for "type  hi" with two spaces, rest is "  hi" and the text
    // typed is a space, h and i.
    if (!rest.empty()) rest.remove_prefix(1);
    if (rest.empty()) return Fail("type needs text, e.g. 'type hello'");
    // This first pass only checks, so the second can add steps without failing halfway and can use
    // the result of KeyOfCharacter without testing it.
    for (std::size_t at = 0; at < rest.size(); at = utf8::Next(rest, at)) {
      const utf8::Decoded c = utf8::DecodeAt(rest, at);
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(rest[at]));
      // The length tells a bad byte from a real U+FFFD in the text, which is three bytes long in
      // UTF-8 and so passes.
      if (c.Code == utf8::REPLACEMENT && c.Length == 1) {
        return Fail(std::string("the text is not UTF-8 at the byte ") + code);
      }
      if (c.Code < 0x80 && !KeyOfCharacter(static_cast<char>(c.Code))) {
        return Fail(std::string("no key types the character ") + code);
      }
    }
    for (std::size_t at = 0; at < rest.size(); at = utf8::Next(rest, at)) {
      const char32_t c = utf8::DecodeAt(rest, at).Code;
      if (c >= 0x80) {
        InputEvent event;
        event.Type = InputEvent::Kind::Char;
        event.Character = c;
        AddInput(event);
        continue;
      }
      const KeyStroke stroke = *KeyOfCharacter(static_cast<char>(c));
      // The character travels with the key down. No Shift key is pressed for a capital, so a
      // program that follows Shift's own events sees none.
      AddKey(InputEvent::Kind::KeyDown, stroke.VirtualKey, false, static_cast<char>(c));
      AddKey(InputEvent::Kind::KeyUp, stroke.VirtualKey, false, 0);
    }
    return true;
  }

  // Takes rest by reference, so that Click can go on to read the button after the coordinates.
  bool Point(std::string_view& rest, std::string_view command, int* x, int* y) {
    const std::string_view xWord = NextWord(rest);
    const std::string_view yWord = NextWord(rest);
    // One test covers both words: when X is missing, Y is missing too.
    if (yWord.empty()) return Fail(std::string(command) + " needs X and Y");
    if (!ParseNumber(xWord, x)) return Fail("'" + std::string(xWord) + "' is not a coordinate");
    if (!ParseNumber(yWord, y)) return Fail("'" + std::string(yWord) + "' is not a coordinate");
    return true;
  }

  void AddMouse(InputEvent::Kind kind, int x, int y, InputEvent::Button which) {
    InputEvent event;
    event.Type = kind;
    event.X = x;
    event.Y = y;
    event.Which = which;
    AddInput(event);
  }

  bool Move(std::string_view rest) {
    int x = 0;
    int y = 0;
    if (!Point(rest, "move", &x, &y) || !NoMore(rest, "move X Y")) return false;
    AddMouse(InputEvent::Kind::MouseMove, x, y, InputEvent::Button::Left);
    return true;
  }

  bool Click(std::string_view rest) {
    int x = 0;
    int y = 0;
    if (!Point(rest, "click", &x, &y)) return false;
    const std::string_view name = NextWord(rest);
    InputEvent::Button which = InputEvent::Button::Left;
    if (name == "right") {
      which = InputEvent::Button::Right;
    } else if (name == "middle") {
      which = InputEvent::Button::Middle;
    } else if (!name.empty() && name != "left") {
      return Fail("unknown button '" + std::string(name) + "' (left, right or middle)");
    }
    if (!NoMore(rest, "the button")) return false;
    // The move comes first, so the pointer is already in place when the button goes down. "click 5
    // 6 right" gives MouseMove, ButtonDown and ButtonUp, all at 5,6 and with the same time.
    AddMouse(InputEvent::Kind::MouseMove, x, y, which);
    AddMouse(InputEvent::Kind::ButtonDown, x, y, which);
    AddMouse(InputEvent::Kind::ButtonUp, x, y, which);
    return true;
  }

  // A command whose argument is the file it writes (the rest of the line).
  bool FileStep(std::string_view rest, ScriptStep::Kind kind, const char* example) {
    // The whole rest of the line is the name, so it may contain spaces and needs no quotes.
    const std::string_view file = Trim(rest);
    if (file.empty()) {
      // Takes the command's name from the example, up to its first space: "snapshot screen.png"
      // gives "snapshot". An example without a space would make strchr return null, so each one
      // passed here must have one.
      const std::string command(example, std::strchr(example, ' '));
      return Fail(command + " needs a file name, e.g. '" + example + "'");
    }
    ScriptStep step;
    step.Time = time_;
    step.Line = line_;
    step.Type = kind;
    step.File = std::string(file);
    steps_.push_back(step);
    return true;
  }

  bool ScreenSave(std::string_view rest) {
    if (!NoMore(rest, "screensave")) return false;
    InputEvent event;
    event.Type = InputEvent::Kind::SystemCommand;
    event.Command = SC_SCREENSAVE_COMMAND;
    AddInput(event);
    return true;
  }

  bool Activation(std::string_view command, std::string_view rest) {
    if (!NoMore(rest, command)) return false;
    InputEvent event;
    event.Type = InputEvent::Kind::Activation;
    // Command() lets only the two words through, so anything but "activate" is "deactivate" here.
    event.Command = command == "activate" ? 1 : 0;
    AddInput(event);
    return true;
  }

  bool Stop(std::string_view rest) {
    if (!NoMore(rest, "stop")) return false;
    ScriptStep step;
    step.Time = time_;
    step.Line = line_;
    step.Type = ScriptStep::Kind::Stop;
    steps_.push_back(step);
    return true;
  }

  std::uint64_t time_;
  int line_;
  std::vector<ScriptStep>& steps_;
  std::string error_;
};

}  // namespace

void SetWindowListWriter(WindowListWriter writer) { ListWriter() = std::move(writer); }

// On failure *steps is left as it was and *error, if given, reads "name:line: message". steps
// itself must not be null.
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptStep>* steps, std::string* error) {
  std::vector<ScriptStep> parsed;
  std::uint64_t previous = 0;
  std::istringstream lines(text);
  std::string lineText;
  // Blank lines and comments are counted too, so the numbers match what an editor shows.
  for (int number = 1; std::getline(lines, lineText); ++number) {
    const auto fail = [&](const std::string& message) {
      if (error != nullptr) *error = name + ":" + std::to_string(number) + ": " + message;
      return false;
    };
    // rest and the words taken from it point into lineText, which the next getline overwrites;
    // whatever a step keeps must be copied, as FileStep does with its file name.
    std::string_view rest = Trim(lineText);
    // A # starts a comment only at the front of a line; after a command such as stop it is an
    // unexpected word.
    if (rest.empty() || rest.front() == '#') continue;

    if (NextWord(rest) != "at") return fail("expected 'at TIME COMMAND ...'");
    const std::string_view timeWord = NextWord(rest);
    std::uint64_t time = 0;
    if (!ParseNumber(timeWord, &time)) {
      return fail("'" + std::string(timeWord) + "' is not a time in milliseconds");
    }
    // Equal times are allowed, and such steps run in the order written. Run stops at the first
    // step that is not yet due, so an earlier time further down would be held up behind it.
    if (time < previous) {
      return fail("time " + std::to_string(time) + " is before the previous command's " +
                  std::to_string(previous));
    }
    previous = time;
    const std::string_view command = NextWord(rest);
    if (command.empty()) return fail("a command must follow the time");

    LineParser parser(time, number, parsed);
    if (!parser.Command(command, rest)) return fail(parser.Error());
  }
  *steps = std::move(parsed);
  return true;
}

InputScript::InputScript(std::string name, std::vector<ScriptStep> steps)
    : name_(std::move(name)), steps_(std::move(steps)) {}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr)
      *error = "cannot read the script \"" + path + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ScriptStep> steps;
  if (!ParseInputScript(text.str(), path, &steps, error)) return std::nullopt;
  return InputScript(path, std::move(steps));
}

std::optional<std::uint64_t> InputScript::NextTime() const {
  // After a stop there is no next time even if steps remain, so a backend does not wait for steps
  // that will never run.
  if (stopped_ || next_ >= steps_.size()) return std::nullopt;
  return steps_[next_].Time;
}

// Performs every step due by now in one call. With steps at 0, 100, 100 and 200 and now at 150,
// the first three run and NextTime then gives 200. A snapshot due in the same call as an earlier
// input is taken while that input is still only in out.
void InputScript::Run(std::uint64_t now, const Framebuffer& screen, std::vector<InputEvent>& out) {
  while (!stopped_ && next_ < steps_.size() && steps_[next_].Time <= now) {
    // The index moves on before the step is performed, so a step whose file cannot be written is
    // not tried again.
    const ScriptStep& step = steps_[next_++];
    switch (step.Type) {
      case ScriptStep::Kind::Input:
        out.push_back(step.Event);
        break;
      case ScriptStep::Kind::Snapshot: {
        // A failed snapshot does not end the run; whoever reads the file
        // finds it missing, and the reason is on standard error.
        std::string error;
        if (!WriteScreenPng(screen, step.File, &error)) {
          std::fprintf(stderr, "glimmer: %s:%d: %s\n", name_.c_str(), step.Line, error.c_str());
        }
        break;
      }
      case ScriptStep::Kind::Windows: {
        std::string error;
        // As with a snapshot, a failure is reported on standard error and the script goes on.
        if (!WriteWindowList(step.File, &error)) {
          std::fprintf(stderr, "glimmer: %s:%d: %s\n", name_.c_str(), step.Line, error.c_str());
        }
        break;
      }
      case ScriptStep::Kind::Stop:
        // Ends the loop as well: later steps are skipped even when they have the same time, while
        // input already put in out stays there.
        stopped_ = true;
        break;
    }
  }
}
