// Fonts through fontconfig and FreeType: a logical font becomes a face
// file at a pixel size, whose glyphs are rendered one bit a pixel and
// kept.
#pragma once

#include "platform/gdi/Font.h"

#include <cstdint>
#include <vector>

namespace gdi_internal {

struct FontMetrics {
  int Height = 0;  // the cell: Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int Weight = FW_NORMAL;
  bool Italic = false;
  bool FixedPitch = false;
  int UnderlineOffset = 1;  // rows below the baseline
  int LineThickness = 1;
};

struct GlyphImage {
  int Advance = 0;
  int Left = 0;  // columns from the pen position to the image
  int Top = 0;   // rows from the image's top down to the baseline
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Ink;  // Width x Height, 1 where the glyph is
};

class FontInstance;

// The face and size for a logical font, kept for the rest of the run;
// null when fontconfig finds no font file at all.
FontInstance* FindFont(const LOGFONT& font);
const FontMetrics& MetricsOf(FontInstance& font);
// The glyph of a character (a Unicode code point), from the font's own
// face or, for a character it lacks, from a face fontconfig offers at the
// same size; U+FFFD's glyph when no installed font has it.
const GlyphImage& GlyphOf(FontInstance& font, char32_t character);
// Metrics for a logical font when no font file exists, so layout works.
FontMetrics EstimatedMetrics(const LOGFONT& font);

}  // namespace gdi_internal
