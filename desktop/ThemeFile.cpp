#include "desktop/ThemeFile.h"

#include <cctype>
#include <sstream>

namespace {

// A string value of a desktop entry: backslash, newline, tab and return
// are escaped.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// One argument of an Exec line: quoted when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside the quotes; '%' is doubled
// either way, since Exec gives it a meaning of its own.
std::string ExecArgument(const std::string& arg) {
  bool quote = arg.empty();
  for (char c : arg) {
    if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) quote = true;
  }
  std::string out;
  for (char c : arg) {
    if (c == '%') {
      out += "%%";
    } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return quote ? '"' + out + '"' : out;
}

}  // namespace

std::string ThemeFileName(const std::string& saverFileName) {
  std::string name = "glimmer-";
  for (char c : saverFileName) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : '-';
  }
  return name + ".desktop";
}

std::string ThemeFileText(const std::string& name, const std::string& saverPath) {
  // Exec is read through the desktop entry's string escapes first, so
  // its own backslashes are escaped once more.
  const std::string exec = EntryValue(ExecArgument(saverPath) + " --root");
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + EntryValue(name) + "\n"
         "Comment=A screen saver made with Glimmer\n"
         "Exec=" + exec + "\n"
         "TryExec=" + EntryValue(saverPath) + "\n"
         "Categories=Screensaver;\n"
         "StartupNotify=false\n"
         "Terminal=false\n";
}

std::string ThemeName(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Name=", 0) != 0) continue;
    std::string value;
    for (std::size_t i = 5; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 >= line.size()) {
        value += line[i];
        continue;
      }
      const char next = line[++i];
      value += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return value;
  }
  return "";
}
