// The dialog templates registered by name, the dialog fonts and their base
// units, and the system metrics that lay dialogs out.
#include "platform/user/Dialog.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Gdi.h"
#include "internal/DialogInternal.h"
#include "internal/NonClient.h"
#include "platform/user/Scale.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <strings.h>

namespace {

struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, DialogTemplate, Caseless>& Templates() {
  static std::map<std::string, DialogTemplate, Caseless> templates;
  return templates;
}

// The faces a dialog template may name, and the face the gdi draws them
// with. "s" is how the program's resources abbreviate the sans-serif
// dialog face.
struct KnownFace {
  const char* Name;
  const char* Face;
};
constexpr KnownFace KNOWN_FACES[] = {
    {"System", "System"},         {"MS Sans Serif", "MS Sans Serif"}, {"Arial", "Arial"},
    {"s", "MS Sans Serif"},       {"Helv", "Helv"},                   {"Helvetica", "Helv"},
    {"Courier", "Courier"},       {"Courier New", "Courier New"},     {"Times New Roman", "Times New Roman"},
    {"Tms Rmn", "Tms Rmn"},
};

// The screen's resolution in dots per inch, the VGA's.
constexpr int LOGICAL_DPI = 96;

struct FontKey {
  std::string Face;
  int Points;
  int Scale;
  bool operator<(const FontKey& o) const {
    const int c = strcasecmp(Face.c_str(), o.Face.c_str());
    if (c != 0) return c < 0;
    return Points != o.Points ? Points < o.Points : Scale < o.Scale;
  }
};

// Dialog fonts are shared by every dialog that names them and live as long
// as the program, as Windows 3.1 kept them.
std::map<FontKey, HFONT>& Fonts() {
  static std::map<FontKey, HFONT> fonts;
  return fonts;
}

// The font of a template's face and size drawn at scale: the font engine
// draws it that many times as high (text is not made of doubled pixels).
HFONT DialogFontAt(const char* face, int points, int scale) {
  FontKey key{face, points, scale};
  auto it = Fonts().find(key);
  // A font of the cache outlives a reset of the gdi's tables only as a stale handle.
  if (it != Fonts().end() && GetObjectType(it->second) == OBJ_FONT) return it->second;
  // Points to a character height in pixels (negative: without the leading).
  const int pixels = (std::max(points, 1) * LOGICAL_DPI + 36) / 72;
  HFONT font = CreateFont(-pixels * scale, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, face);
  if (font) SetObjectSystemOwned(font);
  Fonts()[key] = font;
  return font;
}

}  // namespace

void RegisterDialogTemplate(DialogTemplate dialog) {
  // A font no dialog may use is known at once; classes may still be
  // registered later, so those are checked when the dialog is made.
  if (user_internal::DialogFace(dialog.FontName) == nullptr) {
    std::fprintf(stderr, "dialog \"%s\": unknown font \"%s\"\n", dialog.Name.c_str(), dialog.FontName.c_str());
  }
  std::string name = dialog.Name;
  Templates()[name] = std::move(dialog);
}

const DialogTemplate* FindDialogTemplate(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = Templates().find(name);
  return it == Templates().end() ? nullptr : &it->second;
}

void ResetDialogTemplates() { Templates().clear(); }

namespace user_internal {

const char* DialogFace(const std::string& name) {
  if (name.empty()) return "System";
  for (const KnownFace& known : KNOWN_FACES) {
    if (strcasecmp(known.Name, name.c_str()) == 0) return known.Face;
  }
  return nullptr;
}

HFONT DialogFont(const std::string& name, int points) {
  const char* face = DialogFace(name);
  if (face == nullptr) return nullptr;
  if (strcasecmp(face, "System") == 0) return UiSystemFont();
  return DialogFontAt(face, points, UiScale());
}

// Units are those of the font at scale 1, times the scale: a dialog is
// laid out exactly that many times as large, whatever the larger face's
// own rounding.
SIZE DialogFontBaseUnits(const std::string& name, int points) {
  const char* face = DialogFace(name);
  HFONT font = face == nullptr || strcasecmp(face, "System") == 0 ? static_cast<HFONT>(GetStockObject(SYSTEM_FONT))
                                                                  : DialogFontAt(face, points, 1);
  const SIZE base = FontBaseUnits(font);
  return SIZE{base.cx * UiScale(), base.cy * UiScale()};
}

// The height is the font's tmHeight. The width is the average extent of the
// 52 letters, rounded up, rather than tmAveCharWidth: the faces we draw
// with are wider than the bitmap faces the program's templates were laid
// out for, and only the letters' own width leaves their texts room to fit.
SIZE FontBaseUnits(HFONT font) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE letters{};
  GetTextExtentPoint(dc, LETTERS, 52, &letters);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int width = static_cast<int>((letters.cx + 51) / 52);
  return SIZE{std::max(1, width), std::max(1, tm.tmHeight)};
}

}  // namespace user_internal

SIZE DialogBaseUnits(const char* fontName, int points) {
  return user_internal::DialogFontBaseUnits(fontName ? fontName : "", points);
}

int GetSystemMetrics(int index) {
  const Framebuffer& screen = ScreenFramebuffer();
  switch (index) {
    case SM_CXSCREEN: return screen.Width();
    case SM_CYSCREEN: return screen.Height();
    case SM_CYCAPTION: return user_internal::CaptionHeight();
    case SM_CXBORDER:
    case SM_CYBORDER: return user_internal::BorderWidth();
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return user_internal::DlgFrameWidth();
    case SM_CXICON:
    case SM_CYICON: return UiPixels(32);
    case SM_CXSIZE:
    case SM_CYSIZE: return user_internal::CaptionHeight() - user_internal::BorderWidth();
    default: return 0;
  }
}
