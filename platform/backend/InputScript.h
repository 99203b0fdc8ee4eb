// Timed input for automated runs, read from a file of commands, one a
// line, times in milliseconds of the platform clock since start:
//
//   # comment
//   at 500 key Alt+F4           press and release (a combo: in order, released in reverse)
//   at 600 type Grüße!          each ASCII character as its key, with its character;
//                               any other as a character without a key
//   at 700 move 10 20           the mouse, in screen coordinates
//   at 800 click 10 20 right    move, press, release (left when not named)
//   at 900 snapshot shot.png    the whole screen as a PNG file
//   at 920 windows list.txt     every window, one a line (what the window layer describes)
//   at 950 screensave           the system asks for a screen saver
//   at 1000 stop                the program ends at once, exit status 0
//
// Both backends run a script the same way: NextTime() tells the clock
// where to stop next, and Run() hands out whatever is due.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/Framebuffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One thing the script does at a time: hand an input event over, write
// a snapshot or the window list, or stop the program.
struct ScriptStep {
  enum class Kind { Input, Snapshot, Windows, Stop };
  std::uint64_t Time = 0;
  Kind Type = Kind::Input;
  InputEvent Event;  // Input
  std::string File;  // Snapshot, Windows
  int Line = 0;      // the script line it came from
};

// The backend knows no windows: the window layer installs what writes the
// text of the `windows` command (its window list). Without one the file
// is written empty.
using WindowListWriter = std::function<std::string()>;
void SetWindowListWriter(WindowListWriter writer);

// Turns script text into steps in time order. name is what error texts
// call the script ("script.txt:3: unknown command 'kye'"). Returns false
// and sets *error at the first bad line.
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptStep>* steps, std::string* error);

class InputScript {
 public:
  // A script with nothing in it.
  InputScript() = default;
  InputScript(std::string name, std::vector<ScriptStep> steps);
  // Reads and parses the file at path; nullopt and *error when it cannot.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  // When the next step is due; nullopt when none is left or it stopped.
  std::optional<std::uint64_t> NextTime() const;
  // Runs every step due by now: input is appended to out, snapshots of
  // screen are written, and a stop ends the script.
  void Run(std::uint64_t now, const Framebuffer& screen, std::vector<InputEvent>& out);
  bool Stopped() const { return stopped_; }

 private:
  std::string name_;
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  bool stopped_ = false;
};
