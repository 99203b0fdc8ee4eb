// ~/.xscreensaver as glimmer-desktop finds it: any text is read, a saver
// added and taken away again. Whatever the file holds, the saver added is
// the one more in the list, and taking it away gives the old list back.
// Lines of the list that run nothing (a lone "\r" escape) are left out:
// one that the end of the value hid may show once a saver follows it.
#include "desktop/XScreenSaverPrograms.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Commands(const std::string& text) {
  std::vector<std::string> commands;
  for (const XScreenSaverProgram& p : ReadXScreenSaverPrograms(text)) {
    if (!p.Command.empty()) commands.push_back(p.Command);
  }
  return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string command = "/fuzz/glimmer/savers/F.SCR --root";
  // A text that already names the saver is no test of adding it, and one
  // with a NUL byte is refused.
  if (text.find("F.SCR") != std::string::npos || text.find('\0') != std::string::npos) return 0;
  const std::vector<std::string> before = Commands(text);
  std::string edited = AddXScreenSaverProgram(text, XScreenSaverProgramLine("Fuzz", command));
  std::vector<std::string> expected = before;
  expected.push_back(command);
  std::vector<std::string> added = Commands(edited);
  // A list on lines of its own has the saver first.
  if (!added.empty() && added.front() == command) std::rotate(added.begin(), added.begin() + 1, added.end());
  if (added != expected) std::abort();
  if (!RemoveXScreenSaverProgram(edited, command)) std::abort();
  if (Commands(edited) != before) std::abort();
  return 0;
}
