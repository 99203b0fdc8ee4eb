#include "internal/FontEngine.h"

#include "platform/kernel/Utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <unordered_map>

namespace gdi_internal {

// A face opened at the instance's size: the instance's own, or one that
// fontconfig offers for characters the own face lacks.
struct SizedFace {
  FT_Face Face = nullptr;
  bool SynthBold = false;
  bool SynthItalic = false;
  ~SizedFace() {
    if (Face) FT_Done_Face(Face);
  }
};

class FontInstance {
 public:
  SizedFace Own;
  bool Bold = false;  // what the logical font asks for
  bool Italic = false;
  FT_F26Dot6 Size = 0;  // pixels per em, for the fallback faces
  FontMetrics Metrics;
  // Glyphs by character: the first 256 in a table, the rest in a map.
  std::array<std::unique_ptr<GlyphImage>, 256> Glyphs;
  std::unordered_map<char32_t, std::unique_ptr<GlyphImage>> MoreGlyphs;
  // Fallback faces by file, opened on first need (null: unusable).
  std::map<std::string, std::unique_ptr<SizedFace>> Fallbacks;
};

namespace {

constexpr int DEFAULT_CELL_HEIGHT = 16;

struct FaceFile {
  std::string Path;
  int Index = 0;
  bool Bold = false;  // the file's own weight
  bool Italic = false;
};

// The libraries, made on first use and freed at exit (faces before the
// library that made them). The engine keeps its own fontconfig
// configuration rather than the process-wide one, which is never freed.
struct Engine {
  FT_Library Library = nullptr;
  FcConfig* Config = nullptr;
  bool Failed = false;
  std::map<std::string, std::optional<FaceFile>> Files;
  std::map<std::string, std::unique_ptr<FontInstance>> Instances;
  ~Engine() {
    Instances.clear();
    if (Library) FT_Done_FreeType(Library);
    if (Config) FcConfigDestroy(Config);
  }
};

Engine& E() {
  static Engine engine;
  if (engine.Library == nullptr && !engine.Failed) {
    engine.Config = FcInitLoadConfigAndFonts();
    engine.Failed = engine.Config == nullptr || FT_Init_FreeType(&engine.Library) != 0;
  }
  return engine;
}

// Windows face names and the faces that stand for them, best first.
std::vector<std::string> FamiliesFor(const char* face) {
  auto is = [face](const char* name) { return strcasecmp(face, name) == 0; };
  if (is("System")) return {"Liberation Sans", "DejaVu Sans"};
  if (is("Courier") || is("Courier New") || is("Fixedsys") || is("Terminal")) {
    return {"Liberation Mono", "DejaVu Sans Mono"};
  }
  if (is("Times") || is("Times New Roman") || is("Tms Rmn")) {
    return {"Liberation Serif", "DejaVu Serif"};
  }
  return {"Liberation Sans", "DejaVu Sans"};
}

// The best face fontconfig finds for a pattern (that asks, with add,
// for a family or characters) in the style asked for, if accept takes it.
std::optional<FaceFile> BestFace(const std::function<void(FcPattern*)>& add, bool bold, bool italic,
                                 const std::function<bool(FcPattern*)>& accept) {
  FcPattern* pattern = FcPatternCreate();
  add(pattern);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(E().Config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(E().Config, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return std::nullopt;
  std::optional<FaceFile> file;
  FcChar8* path = nullptr;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && accept(found)) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    file = FaceFile{reinterpret_cast<const char*>(path), index, weight >= FC_WEIGHT_DEMIBOLD,
                    slant != FC_SLANT_ROMAN};
  }
  FcPatternDestroy(found);
  return file;
}

// Asks fontconfig for family; with exact, only that family will do.
std::optional<FaceFile> Match(const std::string& family, bool bold, bool italic, bool exact) {
  const auto add = [&family](FcPattern* pattern) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  };
  const auto accept = [&family, exact](FcPattern* found) {
    FcChar8* foundFamily = nullptr;
    return !exact || (FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
                      strcasecmp(reinterpret_cast<const char*>(foundFamily), family.c_str()) == 0);
  };
  return BestFace(add, bold, italic, accept);
}

std::optional<FaceFile> FindFile(const std::vector<std::string>& families, bool bold, bool italic) {
  std::string key = families.front() + (bold ? "/b" : "/r") + (italic ? "i" : "");
  Engine& e = E();
  auto it = e.Files.find(key);
  if (it != e.Files.end()) return it->second;
  std::optional<FaceFile> file;
  for (const std::string& family : families) {
    if ((file = Match(family, bold, italic, true))) break;
  }
  // Any font at all is better than no text.
  if (!file) file = Match(families.front(), bold, italic, false);
  e.Files[key] = file;
  return file;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The average width as the OS/2 table once defined it: lower-case letters
// and the blank weighted by how often they occur in English text.
int WeightedAverageWidth(FontInstance& font) {
  static const int WEIGHTS[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  long total = 0;
  for (int i = 0; i < 27; ++i) {
    const unsigned char c = i < 26 ? static_cast<unsigned char>('a' + i) : ' ';
    total += static_cast<long>(GlyphOf(font, c).Advance) * WEIGHTS[i];
  }
  return static_cast<int>((total + 500) / 1000);
}

void ComputeMetrics(FontInstance& font, const LOGFONT& log, double pixelsPerEm) {
  FT_Face face = font.Own.Face;
  const double units = face->units_per_EM ? face->units_per_EM : 2048;
  double ascender = face->ascender, descender = -face->descender;
  double lineGap = 0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascender = os2->usWinAscent;
      descender = os2->usWinDescent;
    }
  }
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    lineGap = std::max(
        0.0, hhea->Line_Gap - ((ascender + descender) - (hhea->Ascender - hhea->Descender)));
  }
  const double scale = pixelsPerEm / units;
  FontMetrics& m = font.Metrics;
  m.Ascent = Round(ascender * scale);
  m.Descent = log.lfHeight > 0 ? log.lfHeight - m.Ascent : Round(descender * scale);
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = std::max(0, m.Height - Round(pixelsPerEm));
  m.ExternalLeading = Round(lineGap * scale);
  m.MaxCharWidth = static_cast<int>((face->size->metrics.max_advance + 32) >> 6);
  m.Weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
  m.Italic = log.lfItalic != 0;
  m.FixedPitch = FT_IS_FIXED_WIDTH(face);
  m.UnderlineOffset = std::max(1, Round(-face->underline_position * scale));
  m.LineThickness = std::max(1, Round(face->underline_thickness * scale));
  m.AveCharWidth = WeightedAverageWidth(font);
}

}  // namespace

FontInstance* FindFont(const LOGFONT& log) {
  Engine& e = E();
  if (e.Failed) return nullptr;
  const bool system = strcasecmp(log.lfFaceName, "System") == 0;
  const bool bold = system || log.lfWeight >= FW_SEMIBOLD;
  const bool italic = log.lfItalic != 0;
  const std::vector<std::string> families = FamiliesFor(log.lfFaceName);
  const std::string key = families.front() + "/" + std::to_string(log.lfHeight) + "/" +
                          std::to_string(bold) + std::to_string(italic) + "/" +
                          std::to_string(log.lfWeight);
  auto it = e.Instances.find(key);
  if (it != e.Instances.end()) return it->second.get();

  std::optional<FaceFile> file = FindFile(families, bold, italic);
  auto font = std::make_unique<FontInstance>();
  if (!file || FT_New_Face(e.Library, file->Path.c_str(), file->Index, &font->Own.Face) != 0) {
    e.Instances[key] = nullptr;
    return nullptr;
  }
  FT_Face face = font->Own.Face;
  font->Bold = bold;
  font->Italic = italic;
  font->Own.SynthBold = bold && !file->Bold;
  font->Own.SynthItalic = italic && !file->Italic;
  // The pixels per em that give the asked character height (negative
  // lfHeight) or cell height (positive).
  double ascender = face->ascender, descender = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascender = os2->usWinAscent;
      descender = os2->usWinDescent;
    }
  }
  LOGFONT sized = log;
  if (sized.lfHeight == 0) sized.lfHeight = DEFAULT_CELL_HEIGHT;
  sized.lfHeight = std::clamp(sized.lfHeight, -1000, 1000);
  const double units = face->units_per_EM ? face->units_per_EM : 2048;
  const double pixelsPerEm = sized.lfHeight < 0
                                 ? -sized.lfHeight
                                 : sized.lfHeight * units / std::max(1.0, ascender + descender);
  const auto size26Dot6 = static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64));
  if (FT_Set_Char_Size(face, 0, size26Dot6, 72, 72) != 0) {
    e.Instances[key] = nullptr;
    return nullptr;
  }
  font->Size = size26Dot6;
  ComputeMetrics(*font, sized, pixelsPerEm);
  FontInstance* raw = font.get();
  e.Instances[key] = std::move(font);
  return raw;
}

const FontMetrics& MetricsOf(FontInstance& font) { return font.Metrics; }

namespace {

// The file fontconfig offers for a character, in the style asked for.
// The best match need not hold the character: it is taken only if it does.
std::optional<FaceFile> FallbackFile(char32_t character, bool bold, bool italic) {
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, character);
  const auto add = [chars](FcPattern* pattern) { FcPatternAddCharSet(pattern, FC_CHARSET, chars); };
  const auto accept = [character](FcPattern* found) {
    FcCharSet* has = nullptr;
    return FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, character);
  };
  std::optional<FaceFile> file = BestFace(add, bold, italic, accept);
  FcCharSetDestroy(chars);
  return file;
}

// The face that draws character: the font's own when it has the
// character, else a fallback face at the same size; null when none has it.
const SizedFace* FaceFor(FontInstance& font, char32_t character) {
  if (FT_Get_Char_Index(font.Own.Face, character) != 0) return &font.Own;
  const std::optional<FaceFile> file = FallbackFile(character, font.Bold, font.Italic);
  if (!file) return nullptr;
  const std::string key = file->Path + "#" + std::to_string(file->Index);
  std::unique_ptr<SizedFace>& fallback = font.Fallbacks[key];
  if (!fallback) {
    fallback = std::make_unique<SizedFace>();
    FT_Face face = nullptr;
    if (FT_New_Face(E().Library, file->Path.c_str(), file->Index, &face) == 0) {
      fallback->Face = face;
      if (FT_Set_Char_Size(face, 0, font.Size, 72, 72) != 0) {
        FT_Done_Face(face);
        fallback->Face = nullptr;
      }
      fallback->SynthBold = font.Bold && !file->Bold;
      fallback->SynthItalic = font.Italic && !file->Italic;
    }
  }
  if (fallback->Face == nullptr || FT_Get_Char_Index(fallback->Face, character) == 0) {
    return nullptr;
  }
  return fallback.get();
}

void Render(const SizedFace& sized, FT_UInt index, GlyphImage& glyph) {
  FT_Face face = sized.Face;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (sized.SynthBold) FT_GlyphSlot_Embolden(slot);
  if (sized.SynthItalic) FT_GlyphSlot_Oblique(slot);
  glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Height = static_cast<int>(bitmap.rows);
  glyph.Ink.resize(static_cast<std::size_t>(glyph.Width) * glyph.Height);
  for (int y = 0; y < glyph.Height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.Width; ++x) {
      glyph.Ink[static_cast<std::size_t>(y) * glyph.Width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  }
}

}  // namespace

const GlyphImage& GlyphOf(FontInstance& font, char32_t character) {
  std::unique_ptr<GlyphImage>& cached =
      character < 256 ? font.Glyphs[character] : font.MoreGlyphs[character];
  if (cached) return *cached;
  cached = std::make_unique<GlyphImage>();
  GlyphImage& glyph = *cached;
  const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
  if (control) {
    Render(font.Own, FT_Get_Char_Index(font.Own.Face, character), glyph);
  } else if (const SizedFace* face = FaceFor(font, character)) {
    Render(*face, FT_Get_Char_Index(face->Face, character), glyph);
  } else if (character != utf8::REPLACEMENT) {
    // No installed font has it: the replacement character stands in.
    glyph = GlyphOf(font, utf8::REPLACEMENT);
  } else {
    Render(font.Own, 0, glyph);  // the face's own "missing" glyph
  }
  return glyph;
}

FontMetrics EstimatedMetrics(const LOGFONT& log) {
  FontMetrics m;
  const int height = log.lfHeight == 0  ? DEFAULT_CELL_HEIGHT
                     : log.lfHeight > 0 ? log.lfHeight
                                        : -log.lfHeight * 8 / 7;
  m.Height = std::clamp(height, 1, 1000);
  m.Ascent = m.Height * 13 / 16;
  m.Descent = m.Height - m.Ascent;
  m.InternalLeading = m.Height / 8;
  m.AveCharWidth = std::max(1, m.Height * 7 / 16);
  m.MaxCharWidth = m.AveCharWidth * 2;
  m.Weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
  return m;
}

}  // namespace gdi_internal
