/*
 * Keeps the file as one string, text_, with an index of its lines beside it. Lookups and edits
 * find the section's range of lines first, then scan its key lines. An edit changes text_ directly
 * and then parses all of it again, which it must do because each Line holds offsets into text_ and
 * a Name that points into it. Line references and ranges taken before an edit are stale after it.
 */
#include "platform/kernel/ProfileDocument.h"

#include <utility>

namespace kernel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// A value ends at its first line break: the rest would become lines of
// their own, even new sections.
std::string_view FirstLine(std::string_view value) {
  return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

ProfileDocument::ProfileDocument(std::string text) : text_(std::move(text)) { Parse(); }

void ProfileDocument::Parse() {
  lines_.clear();
  std::size_t pos = 0;
  while (pos < text_.size()) {
    Line line;
    line.Begin = pos;
    const std::size_t newline = text_.find('\n', pos);
    if (newline == std::string::npos) {
      line.Length = text_.size() - pos;
      pos = text_.size();
    } else {
      // An empty line must not look at the character before it, which belongs to the previous line
      // or does not exist.
      const bool crlf = newline > pos && text_[newline - 1] == '\r';
      line.EndLength = crlf ? 2 : 1;
      line.Length = newline - pos - (crlf ? 1 : 0);
      pos = newline + 1;
    }

    const std::string_view whole(text_.data() + line.Begin, line.Length);
    const std::size_t start = whole.find_first_not_of(" \t");
    const std::string_view content = start == std::string_view::npos ? std::string_view() : whole.substr(start);
    if (!content.empty() && content.front() == '[') {
      line.Kind = LineKind::Section;
      // In "[Desk]" the ']' is at 5, so 4 characters are taken. Without a ']' the count is huge
      // and substr stops at the line's end, so "[Desk" also names Desk.
      line.Name = Trim(content.substr(1, content.find(']') - 1));
    } else if (!content.empty() && content.front() != ';') {
      const std::size_t equals = content.find('=');
      if (equals != std::string_view::npos) {
        line.Kind = LineKind::Key;
        line.Name = Trim(content.substr(0, equals));
        // Counted from the start of the text: for "  Key = 5" beginning at 10, start is 2 and
        // equals is 4, which gives 17.
        line.ValueBegin = line.Begin + start + equals + 1;
      }
    }
    lines_.push_back(line);
  }
}

// The range ends at the next header of any name or after the last line. RemoveSection passes a
// later fromLine to reach repeated sections; the other callers see the first one only.
std::optional<ProfileDocument::SectionRange> ProfileDocument::FindSection(std::string_view section,
                                                                          std::size_t fromLine) const {
  for (std::size_t i = fromLine; i < lines_.size(); ++i) {
    if (lines_[i].Kind != LineKind::Section || !EqualNoCase(lines_[i].Name, Trim(section))) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && lines_[end].Kind != LineKind::Section) ++end;
    return SectionRange{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section, 0);
  if (!range) return std::nullopt;
  for (std::size_t i = range->First; i < range->End; ++i) {
    const Line& line = lines_[i];
    if (line.Kind != LineKind::Key || !EqualNoCase(line.Name, Trim(key))) continue;
    std::string_view value =
        Trim(std::string_view(text_).substr(line.ValueBegin, line.Begin + line.Length - line.ValueBegin));
    // A lone quote is too short to be a pair and stays. Blanks inside the quotes survive, as
    // trimming came before.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

std::string_view ProfileDocument::LineEnd() const {
  for (const Line& line : lines_) {
    if (line.EndLength > 0) return std::string_view(text_).substr(line.Begin + line.Length, line.EndLength);
  }
  return "\n";
}

void ProfileDocument::Replace(std::size_t offset, std::size_t count, std::string_view with) {
  text_.replace(offset, count, with);
  Parse();
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  value = FirstLine(value);
  // A copy, because LineEnd may return a view into text_, which Replace changes.
  const std::string eol(LineEnd());
  const std::string entry = std::string(key) + "=" + std::string(value);
  const auto isBlankLine = [this](const Line& line) {
    return Trim(std::string_view(text_).substr(line.Begin, line.Length)).empty();
  };

  const auto range = FindSection(section, 0);
  if (!range) {
    std::string added;
    // An unfinished last line is ended first, then an empty line sets the new section apart unless
    // the file already ends in a blank one. An empty file gets neither.
    if (!lines_.empty()) {
      if (lines_.back().EndLength == 0) added += eol;
      if (!isBlankLine(lines_.back())) added += eol;
    }
    added += "[" + std::string(section) + "]" + eol + entry + eol;
    Replace(text_.size(), 0, added);
    return true;
  }

  for (std::size_t i = range->First; i < range->End; ++i) {
    const Line& line = lines_[i];
    if (line.Kind == LineKind::Key && EqualNoCase(line.Name, Trim(key))) {
      const std::size_t length = line.Begin + line.Length - line.ValueBegin;
      // Compares the raw text after '=', blanks and quotes included, so setting "5" over "k= 5"
      // counts as a change and rewrites it to "k=5".
      if (std::string_view(text_).substr(line.ValueBegin, length) == value) return false;
      Replace(line.ValueBegin, length, value);
      return true;
    }
  }

  // After the section's last line that is not blank, so that blank lines
  // separating it from the next section stay where they are.
  std::size_t after = range->Header;
  for (std::size_t i = range->First; i < range->End; ++i) {
    if (!isBlankLine(lines_[i])) after = i;
  }
  const Line& line = lines_[after];
  // When the file's last line has no line end, the break goes before the entry, and the file still
  // ends without one.
  if (line.EndLength > 0) {
    Replace(line.Begin + line.Length + line.EndLength, 0, entry + eol);
  } else {
    Replace(line.Begin + line.Length, 0, eol + entry);
  }
  return true;
}

void ProfileDocument::RemoveLines(const std::vector<bool>& remove) {
  std::string kept;
  kept.reserve(text_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!remove[i]) kept.append(text_, lines_[i].Begin, lines_[i].Length + lines_[i].EndLength);
  }
  text_ = std::move(kept);
  Parse();
}

// Goes on past the first match, since a repeated key left behind would be the one Find returns
// next.
bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section, 0);
  if (!range) return false;
  std::vector<bool> remove(lines_.size(), false);
  bool any = false;
  for (std::size_t i = range->First; i < range->End; ++i) {
    if (lines_[i].Kind == LineKind::Key && EqualNoCase(lines_[i].Name, Trim(key))) remove[i] = any = true;
  }
  if (any) RemoveLines(remove);
  return any;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
  std::vector<bool> remove(lines_.size(), false);
  bool any = false;
  // Lines are only marked here, because removing them at once would shift the line numbers the
  // search continues from. range->End is past the current header, so the loop advances.
  for (auto range = FindSection(section, 0); range; range = FindSection(section, range->End)) {
    for (std::size_t i = range->Header; i < range->End; ++i) remove[i] = true;
    any = true;
  }
  if (any) RemoveLines(remove);
  return any;
}

}  // namespace kernel
