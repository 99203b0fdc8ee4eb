// The text of one profile (INI) file, parsed into lines. Lookups follow
// the Windows rules (names without regard to case, the first of repeated
// keys wins); edits change only the lines concerned, so comments, blank
// lines, unknown lines and the file's line ends stay byte for byte. A name
// asked for has the blanks around it removed, as a name read from the
// file has, so a name written with a blank at an end is found again.
// Not part of the platform's public surface.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class ProfileDocument {
 public:
  explicit ProfileDocument(std::string text);

  const std::string& Text() const { return text_; }

  // The value of key in section: blanks around it removed, and a pair of
  // double quotes around the whole value removed. nullopt when the
  // section or the key is missing. A line without '=' is no key.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Replaces the first line of key in section, or adds the key at the end
  // of the section, or adds the section at the end of the file. False when
  // the key's line already held exactly this value (nothing changed).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of key in the first section of that name. Returns
  // whether anything was removed.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all of its lines.
  bool RemoveSection(std::string_view section);

 private:
  enum class LineKind { Other, Section, Key };
  struct Line {
    std::size_t Begin = 0;      // offset of the first character
    std::size_t Length = 0;     // without the line end
    std::size_t EndLength = 0;  // 2 for CRLF, 1 for LF, 0 on a last line without one
    LineKind Kind = LineKind::Other;
    std::string_view Name;       // section name or key, without blanks around it
    std::size_t ValueBegin = 0;  // for a key: offset just after its '='
  };
  // Lines [First, End) after the header line at Header.
  struct SectionRange {
    std::size_t Header = 0;
    std::size_t First = 0;
    std::size_t End = 0;
  };

  void Parse();
  std::optional<SectionRange> FindSection(std::string_view section, std::size_t fromLine) const;
  std::string_view LineEnd() const;
  void Replace(std::size_t offset, std::size_t count, std::string_view with);
  void RemoveLines(const std::vector<bool>& remove);

  std::string text_;
  std::vector<Line> lines_;
};

}  // namespace kernel
