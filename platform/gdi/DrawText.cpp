// DrawText: lines, word wrapping, alignment and "&" mnemonics over the
// single-line text drawing.
#include "platform/gdi/Text.h"

#include "internal/TextRun.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace gdi_internal;

namespace {

constexpr int TAB_CHARACTERS = 8;

struct Line {
  std::string Text;
  int Underline = -1;  // index in Text of the mnemonic, or -1
};

// Removes the "&" marks (unless noPrefix), remembering which characters
// they underline, and expands tabs.
std::vector<Line> SplitLines(const char* text, int count, UINT format) {
  std::vector<Line> lines(1);
  const bool single = format & DT_SINGLELINE;
  for (int i = 0; i < count; ++i) {
    char c = text[i];
    Line& line = lines.back();
    // A line ends at CR, LF or CR LF (one break for the pair).
    if (c == '\r' || c == '\n') {
      if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
      if (!single) lines.emplace_back();
      continue;
    }
    if (c == '&' && !(format & DT_NOPREFIX)) {
      if (++i >= count) break;
      c = text[i];
      if (c != '&' && line.Underline < 0) line.Underline = static_cast<int>(line.Text.size());
    }
    if (c == '\t' && (format & DT_EXPANDTABS)) {
      line.Text.append(TAB_CHARACTERS - line.Text.size() % TAB_CHARACTERS, ' ');
      continue;
    }
    line.Text += c;
  }
  return lines;
}

// Breaks a line at blanks so that each piece fits width; a word wider
// than width stands alone on its piece.
void Wrap(const DcRecord& dc, const Line& line, int width, std::vector<Line>* out) {
  const std::string& s = line.Text;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.size();
    if (TextWidth(dc, s.data() + start, static_cast<int>(end - start)) > width) {
      // The longest run of whole words from start that fits.
      std::size_t fit = std::string::npos;
      for (std::size_t b = s.find(' ', start); b != std::string::npos; b = s.find(' ', b + 1)) {
        if (TextWidth(dc, s.data() + start, static_cast<int>(b - start)) > width) break;
        fit = b;
      }
      if (fit == std::string::npos) fit = s.find(' ', start);
      if (fit != std::string::npos) end = fit;
    }
    Line piece{s.substr(start, end - start), -1};
    if (line.Underline >= static_cast<int>(start) && line.Underline < static_cast<int>(end)) {
      piece.Underline = line.Underline - static_cast<int>(start);
    }
    out->push_back(piece);
    if (end >= s.size()) return;
    start = s.find_first_not_of(' ', end);
    if (start == std::string::npos) return;
  }
}

}  // namespace

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  DcRecord* record = FindDc(dc, "DrawText");
  if (record == nullptr || text == nullptr || rect == nullptr) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  std::vector<Line> lines;
  for (const Line& line : SplitLines(text, count, format)) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      Wrap(*record, line, rect->right - rect->left, &lines);
    } else {
      lines.push_back(line);
    }
  }
  const FontMetrics m = MetricsOfDc(*record);
  const int lineHeight = m.Height + ((format & DT_EXTERNALLEADING) ? m.ExternalLeading : 0);
  const int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int width = 0;
    for (const Line& line : lines) {
      width =
          std::max(width, TextWidth(*record, line.Text.data(), static_cast<int>(line.Text.size())));
    }
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  for (const Line& line : lines) {
    const int n = static_cast<int>(line.Text.size());
    const int width = TextWidth(*record, line.Text.data(), n);
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - width) / 2;
    if (format & DT_RIGHT) x = rect->right - width;
    if (!DrawTextRun(*record, x, y, line.Text.data(), n, clip, line.Underline, "DrawText"))
      return 0;
    y += lineHeight;
  }
  return height;
}
