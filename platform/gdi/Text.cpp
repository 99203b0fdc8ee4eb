/*
 * Draws and measures text on a device context and keeps its text colours and background mode. The
 * public functions turn the handle into a record with FindDc and give a failure value when there
 * is none. The font is looked up from the DC's state on each call, so a newly selected font takes
 * effect at once. Measuring and drawing both decode the bytes as UTF-8 and add up the same glyph
 * advances, so the background cell ends where the pen does.
 */
#include "platform/gdi/Text.h"

#include "platform/gdi/Objects.h"
#include "internal/Raster.h"
#include "internal/Rects.h"
#include "internal/TextRun.h"

#include "platform/kernel/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace gdi_internal {
namespace {

// Falls back to the stock system font when the DC's handle names no live font. The result points
// into the font object, so it must not be kept beyond that object's life.
const LOGFONT* LogFontOfDc(const DcRecord& dc) {
  GdiObject* object = FindObject(dc.State.Font);
  FontData* font = object ? object->As<FontData>() : nullptr;
  if (font == nullptr) font = FindObject(StockObject(SYSTEM_FONT))->As<FontData>();
  return &font->Log;
}

// Takes surface coordinates of the image's top left corner. Only inked pixels are written, so the
// background shows through. Where glyph and clip don't meet, the loops run zero times. With gx 10
// and a clip starting at 12, each row is read from ink column 2.
void DrawInk(const Target& target, const GlyphImage& glyph, int gx, int gy, Pixel value) {
  const RECT box{gx, gy, gx + glyph.Width, gy + glyph.Height};
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(box, clip);
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint8_t* ink = glyph.Ink.data() + static_cast<std::size_t>(y - gy) * glyph.Width;
      Pixel* row = target.View.Row(y);
      for (int x = r.left; x < r.right; ++x) {
        if (ink[x - gx]) row[x] = value;
      }
    }
  }
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

FontInstance* FontOfDc(const DcRecord& dc) { return FindFont(*LogFontOfDc(dc)); }

// Returned by value because the estimate, used when no font is found, is a temporary.
FontMetrics MetricsOfDc(const DcRecord& dc) {
  FontInstance* font = FontOfDc(dc);
  return font ? MetricsOf(*font) : EstimatedMetrics(*LogFontOfDc(dc));
}

// The sum of advances, not of ink widths; a negative count measures as empty. Without a font, each
// decoded character counts as one average width: 5 characters at 7 give 35.
int TextWidth(const DcRecord& dc, const char* text, int count) {
  FontInstance* font = FontOfDc(dc);
  if (font == nullptr) {
    const auto characters = utf8::Count(std::string_view(text, std::max(0, count)));
    return EstimatedMetrics(*LogFontOfDc(dc)).AveCharWidth * static_cast<int>(characters);
  }
  const std::string_view s(text, static_cast<std::size_t>(std::max(0, count)));
  int width = 0;
  for (std::size_t at = 0; at < s.size();) {
    const utf8::Decoded c = utf8::DecodeAt(s, at);
    width += GlyphOf(*font, c.Code).Advance;
    at += c.Length;
  }
  return width;
}

// x, y and clip are in the DC's coordinates; a null clip adds no limit. underline is the byte
// offset of the character to underline, or -1 for none. count must not be negative here, as it is
// cast straight to an unsigned size.
bool DrawTextRun(const DcRecord& dc, int x, int y, const char* text, int count, const RECT* clip,
                 int underline, const char* function) {
  FontInstance* font = FontOfDc(dc);
  if (font == nullptr) {
    ReportOnce(function, "no font found");
    return false;
  }
  Target target;
  if (!MakeTarget(dc, &target)) return false;
  if (clip) {
    // Clamping comes before the offset, so that extreme coordinates don't overflow when the origin
    // is added.
    const RECT c = Offset(Clamped(*clip), target.Origin.x, target.Origin.y);
    std::vector<RECT> narrowed;
    for (const RECT& r : target.Clips) {
      // If no piece is left, nothing is painted, yet the run still counts as drawn and returns
      // true.
      if (!IsEmpty(Intersect(r, c))) narrowed.push_back(Intersect(r, c));
    }
    target.Clips.swap(narrowed);
  }
  const FontMetrics& m = MetricsOf(*font);
  const LOGFONT& log = *LogFontOfDc(dc);
  const RECT start = Offset(Clamped(RECT{x, y, x, y}), target.Origin.x, target.Origin.y);
  const RECT cell{start.left, start.top, start.left + TextWidth(dc, text, count),
                  start.top + m.Height};
  // The fill must come before the glyphs, or it would cover them.
  if (dc.State.BkMode == OPAQUE) {
    FillArea(target, cell, ResolveColor(dc, dc.State.BkColor, target.View.Mono));
  }
  const Pixel fore = ResolveColor(dc, dc.State.TextColor, target.View.Mono);
  const int baseline = cell.top + m.Ascent;
  const int lineTop = baseline + m.UnderlineOffset;
  // Glyphs may reach outside the cell: with the pen at 100 and Left -2, ink starts at 98. The
  // marked area therefore grows from the cell by each glyph's box.
  RECT drawn = cell;
  int pen = cell.left;
  const std::string_view s(text, static_cast<std::size_t>(count));
  for (std::size_t at = 0; at < s.size();) {
    const utf8::Decoded c = utf8::DecodeAt(s, at);
    const GlyphImage& glyph = GlyphOf(*font, c.Code);
    const int gx = pen + glyph.Left, gy = baseline - glyph.Top;
    DrawInk(target, glyph, gx, gy, fore);
    drawn = Union(drawn, RECT{gx, gy, gx + glyph.Width, gy + glyph.Height});
    // Matches only the first byte of a character; an offset inside a multi-byte one underlines
    // nothing.
    if (static_cast<int>(at) == underline)
      FillArea(target, RECT{pen, lineTop, pen + glyph.Advance, lineTop + m.LineThickness}, fore);
    pen += glyph.Advance;
    at += c.Length;
  }
  if (log.lfUnderline)
    FillArea(target, RECT{cell.left, lineTop, cell.right, lineTop + m.LineThickness}, fore);
  if (log.lfStrikeOut) {
    // A third of the ascent above the baseline: 4 rows for an ascent of 12.
    const int strikeTop = baseline - m.Ascent / 3;
    FillArea(target, RECT{cell.left, strikeTop, cell.right, strikeTop + m.LineThickness}, fore);
  }
  // DrawInk marks nothing itself, so the glyphs' bounds are marked here once.
  MarkDrawn(target, drawn);
  return true;
}

}  // namespace gdi_internal

using namespace gdi_internal;

namespace {

// Any negative count means zero-terminated text; null text has length 0 whatever the count.
int Length(const char* text, int count) {
  if (text == nullptr) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DcRecord* record = FindDc(dc, "SetTextColor");
  if (record == nullptr) return CLR_INVALID;
  return std::exchange(record->State.TextColor, color);
}

COLORREF GetTextColor(HDC dc) {
  DcRecord* record = FindDc(dc, "GetTextColor");
  return record ? record->State.TextColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DcRecord* record = FindDc(dc, "SetBkColor");
  if (record == nullptr) return CLR_INVALID;
  return std::exchange(record->State.BkColor, color);
}

COLORREF GetBkColor(HDC dc) {
  DcRecord* record = FindDc(dc, "GetBkColor");
  return record ? record->State.BkColor : CLR_INVALID;
}

// 0 is neither mode, so it can signal failure; a rejected mode leaves the state unchanged.
int SetBkMode(HDC dc, int mode) {
  DcRecord* record = FindDc(dc, "SetBkMode");
  if (record == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(record->State.BkMode, mode);
}

int GetBkMode(HDC dc) {
  DcRecord* record = FindDc(dc, "GetBkMode");
  return record ? record->State.BkMode : 0;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
  DcRecord* record = FindDc(dc, "TextOut");
  if (record == nullptr || text == nullptr) return FALSE;
  const bool drawn = DrawTextRun(*record, x, y, text, Length(text, count), nullptr, -1, "TextOut");
  return drawn ? TRUE : FALSE;
}

// Null text is accepted and has width 0, but the height is still the font's.
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size) {
  DcRecord* record = FindDc(dc, "GetTextExtentPoint");
  if (record == nullptr || size == nullptr) return FALSE;
  size->cx = TextWidth(*record, text, Length(text, count));
  size->cy = MetricsOfDc(*record).Height;
  return TRUE;
}

DWORD GetTextExtent(HDC dc, const char* text, int count) {
  SIZE size;
  if (!GetTextExtentPoint(dc, text, count, &size)) return 0;
  // Each extent keeps only its low 16 bits: a width of 70000 comes back as 4464.
  return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  DcRecord* record = FindDc(dc, "GetTextMetrics");
  if (record == nullptr || metrics == nullptr) return FALSE;
  const FontMetrics m = MetricsOfDc(*record);
  // Looked up without the system font fallback that the metrics above use, so the fields taken
  // from it need their own defaults.
  GdiObject* object = FindObject(record->State.Font);
  const FontData* font = object ? object->As<FontData>() : nullptr;
  TEXTMETRIC tm;
  tm.tmHeight = m.Height;
  tm.tmAscent = m.Ascent;
  tm.tmDescent = m.Descent;
  tm.tmInternalLeading = m.InternalLeading;
  tm.tmExternalLeading = m.ExternalLeading;
  tm.tmAveCharWidth = m.AveCharWidth;
  tm.tmMaxCharWidth = m.MaxCharWidth;
  tm.tmWeight = m.Weight;
  tm.tmItalic = m.Italic ? 1 : 0;
  tm.tmUnderlined = font && font->Log.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font && font->Log.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  // Bit 0 comes from the metrics and only the family bits from the logical font: 0x22 with a
  // variable pitch face gives 0x21.
  tm.tmPitchAndFamily =
      static_cast<BYTE>((m.FixedPitch ? 0 : 1) | (font ? font->Log.lfPitchAndFamily & 0xF0 : 0));
  tm.tmCharSet = font ? font->Log.lfCharSet : ANSI_CHARSET;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *metrics = tm;
  return TRUE;
}
