#include "desktop/XScreenSaverPrograms.h"

#include <algorithm>
#include <cctype>

namespace {

// The comment a file begun by us opens with, and the list's first line.
constexpr char NEW_FILE_COMMENT[] =
    "# XScreenSaver settings, begun by glimmer-desktop. XScreenSaver takes\n"
    "# every setting not given here from its own defaults, and lists its own\n"
    "# savers after these.\n";
constexpr char LIST_START[] = "programs:\t\\";

struct Line {
  std::size_t Begin = 0;
  std::size_t End = 0;  // the newline's place, or the text's end
  bool HasNewline = false;
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    Line line;
    line.Begin = at;
    line.End = newline == std::string::npos ? text.size() : newline;
    line.HasNewline = newline != std::string::npos;
    lines.push_back(line);
    at = line.End + 1;
  }
  return lines;
}

// One "key: value" of the file: its physical lines first to last.
struct Resource {
  std::size_t First = 0;
  std::size_t Last = 0;
  std::string Key;
  std::string Value;  // escapes done, not stripped
  std::string Joined;  // its lines as read, joined, escapes not done
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Strip(const std::string& s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      if (s[i] != '\\') out += s[i];
      continue;
    }
    const char next = s[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
  }
  return out;
}

// A line goes on into the next when the character before its newline is a
// backslash (and, on a resource's first line, the line has one more
// character before that).
bool GoesOn(const std::string& text, const Line& line, bool firstOfResource) {
  const std::size_t length = line.End - line.Begin;
  return line.HasNewline && length >= (firstOfResource ? 2u : 1u) && text[line.End - 1] == '\\';
}

// The resources of text, as XScreenSaver reads them.
std::vector<Resource> ReadResources(const std::string& text, const std::vector<Line>& lines) {
  std::vector<Resource> resources;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Resource r;
    r.First = i;
    std::string joined;
    std::size_t j = i;
    for (;;) {
      const Line& line = lines[j];
      const std::size_t length = line.End - line.Begin;
      const bool continues = GoesOn(text, line, j == i);
      joined += text.substr(line.Begin, continues ? length - 1 : length);
      if (!continues || j + 1 >= lines.size()) break;
      ++j;
    }
    r.Last = j;
    r.Joined = joined;
    i = j;
    const std::string content = Strip(Unescape(joined));
    if (content.empty() || content[0] == '#' || content[0] == '!' || content[0] == ';') continue;
    const std::size_t colon = content.find(':');
    if (colon == std::string::npos) continue;
    r.Key = Strip(content.substr(0, colon));
    r.Value = content.substr(colon + 1);
    resources.push_back(r);
  }
  return resources;
}

const Resource* LastList(const std::vector<Resource>& resources) {
  const Resource* found = nullptr;
  for (const Resource& r : resources) {
    if (r.Key == "programs") found = &r;
  }
  return found;
}

// The command as XScreenSaver keeps it: runs of blanks become one space
// up to the first quote or backslash, after which the rest is as it is.
std::string SqueezedCommand(const std::string& command) {
  std::string out;
  std::size_t i = 0;
  for (; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\'' || c == '"' || c == '`' || c == '\\') break;
    if (c == ' ' || c == '\t') {
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  out += command.substr(i);
  while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
  return out;
}

XScreenSaverProgram ParseProgram(std::string line) {
  XScreenSaverProgram p;
  std::size_t at = 0;
  auto skipSpace = [&] {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  };
  skipSpace();
  if (at < line.size() && line[at] == '-') {
    p.Enabled = false;
    ++at;
    skipSpace();
  }
  std::size_t word = at;
  while (word < line.size() && line[word] != ':' && line[word] != '"' &&
         !std::isspace(static_cast<unsigned char>(line[word]))) {
    ++word;
  }
  if (word < line.size() && line[word] == ':') {
    p.Visual = line.substr(at, word - at);
    at = word + 1;
    skipSpace();
  }
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close;
    p.Name = line.substr(at + 1, end - at - 1);
    at = close == std::string::npos ? line.size() : close + 1;
    skipSpace();
  }
  p.Command = SqueezedCommand(line.substr(at));
  return p;
}

std::string Text(const std::string& text, const Line& line) {
  return text.substr(line.Begin, line.End - line.Begin);
}

// The line ends in the escape "\n" (blanks after it aside): the saver
// before it is ended.
bool EndsWithNewlineEscape(const std::string& raw) {
  std::size_t end = raw.size();
  while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\t')) --end;
  if (end < 2 || raw[end - 1] != 'n') return false;
  std::size_t slashes = 0;
  for (std::size_t i = end - 1; i > 0 && raw[i - 1] == '\\'; --i) ++slashes;
  return slashes % 2 == 1;
}

// Where a resource's first line holds nothing after the colon but the
// backslash that carries it on: the list then begins on a line of its own.
bool ListStartsOnItsOwnLine(const std::string& text, const Line& first) {
  const std::string line = Text(text, first);
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || line.empty() || line.back() != '\\') return false;
  for (std::size_t i = colon + 1; i + 1 < line.size(); ++i) {
    if (line[i] != ' ' && line[i] != '\t') return false;
  }
  return true;
}

// The line holds command as a whole: after a blank, a quote or nothing,
// and before a blank, a backslash (its "\n") or nothing.
bool RunsCommand(const std::string& line, const std::string& command) {
  for (std::size_t at = line.find(command); at != std::string::npos; at = line.find(command, at + 1)) {
    const std::size_t end = at + command.size();
    const bool startsWell = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '"';
    const bool endsWell = end == line.size() || line[end] == ' ' || line[end] == '\t' || line[end] == '\\';
    if (startsWell && endsWell) return true;
  }
  return false;
}

// As the file must hold text to give it back: backslashes doubled.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<XScreenSaverProgram> ReadXScreenSaverPrograms(const std::string& text) {
  const std::vector<Line> lines = SplitLines(text);
  const std::vector<Resource> resources = ReadResources(text, lines);
  const Resource* list = LastList(resources);
  std::vector<XScreenSaverProgram> programs;
  if (list == nullptr) return programs;
  std::size_t at = 0;
  const std::string& value = list->Value;
  while (at < value.size()) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t' || value[at] == '\n')) ++at;
    if (at >= value.size()) break;
    std::size_t end = value.find('\n', at);
    if (end == std::string::npos) end = value.size();
    programs.push_back(ParseProgram(value.substr(at, end - at)));
    at = end + 1;
  }
  return programs;
}

std::string XScreenSaverProgramLine(const std::string& name, const std::string& command) {
  std::string line = "  \"";
  for (char c : name) line += c == '"' ? '\'' : c;
  line += "\"  ";
  line += command;
  return Escaped(line);
}

std::string AddXScreenSaverProgram(const std::string& text, const std::string& line) {
  const std::vector<Line> lines = SplitLines(text);
  const std::vector<Resource> resources = ReadResources(text, lines);
  const Resource* list = LastList(resources);
  if (list == nullptr) {
    std::string out = text.empty() ? std::string(NEW_FILE_COMMENT) : text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    // A last line that goes on would take the list into itself: an empty
    // line ends it first.
    if (out.size() >= 2 && out[out.size() - 2] == '\\') out += '\n';
    return out + LIST_START + "\n" + line + " \\n\n";
  }
  const Line& first = lines[list->First];
  if (ListStartsOnItsOwnLine(text, first) && first.HasNewline) {
    std::string out = text;
    out.insert(first.End + 1, line + " \\n\\\n");
    return out;
  }
  // The saver follows the list's last line, which then goes on into it.
  // Whether the saver before is ended is read from the whole list as
  // joined: a backslash that ends the line before may take the "\n" the
  // last line begins with.
  const Line& last = lines[list->Last];
  const bool goesOn = GoesOn(text, last, list->Last == list->First);
  const bool empty = Strip(list->Value).empty();
  const std::string separator = empty || EndsWithNewlineEscape(list->Joined) ? "" : " \\n";
  if (goesOn) {
    // A last line that goes on into the end of the text goes on as into an
    // empty line; that line takes the saver.
    return text + separator + "\\\n" + line + " \\n\n";
  }
  std::string out = text.substr(0, last.End);
  out += separator + "\\\n" + line + " \\n\n";
  if (last.HasNewline) out += text.substr(last.End + 1);
  return out;
}

bool RemoveXScreenSaverProgram(std::string& text, const std::string& plainCommand) {
  const std::string command = Escaped(plainCommand);
  bool removed = false;
  for (;;) {
    const std::vector<Line> lines = SplitLines(text);
    const std::vector<Resource> resources = ReadResources(text, lines);
    const Resource* list = LastList(resources);
    if (list == nullptr) return removed;
    std::size_t found = 0;
    for (std::size_t i = list->First + 1; i <= list->Last && found == 0; ++i) {
      if (RunsCommand(Text(text, lines[i]), command)) found = i;
    }
    if (found == 0) return removed;
    removed = true;
    const Line& line = lines[found];
    const std::size_t lineEnd = line.HasNewline ? line.End + 1 : line.End;
    if (found < list->Last) {
      text.erase(line.Begin, lineEnd - line.Begin);
      continue;
    }
    // The list's last line: the line before it no longer goes on.
    const Line& before = lines[found - 1];
    text.erase(line.Begin, lineEnd - line.Begin);
    text.erase(before.End - 1, 1);
    // A list we began, now empty, goes with its line, unless another list
    // came before it, which would then count; a file we began that holds
    // nothing more goes too.
    const std::size_t beforeEnd = before.End - 1;
    const bool onlyList = std::count_if(resources.begin(), resources.end(),
                                        [](const Resource& r) { return r.Key == "programs"; }) == 1;
    if (onlyList && found - 1 == list->First &&
        text.compare(before.Begin, beforeEnd - before.Begin, "programs:\t") == 0 &&
        beforeEnd - before.Begin == std::string("programs:\t").size()) {
      text.erase(before.Begin, beforeEnd + 1 - before.Begin);
      if (text == NEW_FILE_COMMENT) text.clear();
    }
  }
}
