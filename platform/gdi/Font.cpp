/*
 * Turns a font description into an object handle: CreateFont packs its arguments into a LOGFONT
 * and hands it to CreateFontIndirect, which stores a copy through AddObject. No font file is
 * opened here.
 */
#include "platform/gdi/Font.h"

#include "internal/Records.h"

#include <cstring>

using namespace gdi_internal;

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr) return nullptr;
  FontData data{*font};
  // The caller's array may fill all 32 bytes with no terminator, while later code compares the
  // name as a C string.
  data.Log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return AddObject(std::move(data));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  // lfFaceName starts zeroed, so a name cut at 31 characters stays terminated; a null faceName
  // leaves it empty.
  if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}
