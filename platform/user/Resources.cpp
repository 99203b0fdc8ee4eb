// Bitmap and icon resources by name, and the system icons, which the
// platform draws itself.
#include "platform/user/Scale.h"
#include "platform/user/Resources.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <strings.h>
#include <utility>

namespace {

// Names that differ only in case are one key, so registering "Logo" after "LOGO" replaces it.
struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// While Draw is set, Argb is still empty; pixels are to be read through FindIcon, which fills them
// in.
struct Icon {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Argb;
  std::function<std::vector<std::uint32_t>()> Draw;  // set until the icon is first used
};

struct Bitmap {
  std::vector<std::uint8_t> File;
  std::function<std::vector<std::uint8_t>()> Draw;  // set until the bitmap is first loaded
};

// Both icon maps hold indexes, and so do the handles, so an entry of Icons must not be erased or
// moved to another place on its own.
struct Store {
  std::map<std::string, Bitmap, Caseless> Bitmaps;
  std::map<std::string, std::size_t, Caseless> IconNames;  // index into Icons
  std::map<std::uintptr_t, std::size_t> SystemIcons;
  std::vector<Icon> Icons;
};

// Built on the first call, so a registration that runs during static initialisation finds it
// ready.
Store& S() {
  static Store store;
  return store;
}

// Icon handles are a tag above the icon's index, so a cursor or a window
// handle passed by mistake is no icon.
constexpr std::uintptr_t ICON_TAG = 0x1C0u << 16;

// The low 16 bits hold the index plus 1: index 0 gives 0x01C00001. That leaves room for 65535
// icons under the tag.
HICON IconHandle(std::size_t index) { return HandleFromNumber<HICON>(ICON_TAG | (index + 1)); }

const Icon* FindIcon(HICON icon) {
  const std::uintptr_t number = HandleNumber(icon);
  if ((number & ~std::uintptr_t{0xFFFF}) != ICON_TAG) return nullptr;
  // A low half of 0 wraps round to the largest size_t here and fails the range check below.
  const std::size_t index = (number & 0xFFFF) - 1;
  if (index >= S().Icons.size()) return nullptr;
  Icon& found = S().Icons[index];
  if (found.Draw) {
    // The exchange empties Draw as it takes the function out, so later lookups find the finished
    // pixels and skip this block.
    found.Argb = std::exchange(found.Draw, nullptr)();
    const std::size_t pixels = static_cast<std::size_t>(found.Width) * static_cast<std::size_t>(found.Height);
    if (found.Argb.size() != pixels) {
      std::fprintf(stderr, "resources: an icon drawn as %zu pixels is not %dx%d\n", found.Argb.size(), found.Width,
                   found.Height);
      // A blank picture of the promised size keeps DrawIcon's row and column indexing inside Argb.
      found.Argb.assign(pixels, 0);
    }
  }
  return &found;
}

void StoreIcon(const char* name, Icon icon) {
  Store& s = S();
  auto it = s.IconNames.find(name);
  if (it != s.IconNames.end()) {
    // Replaced in place, so handles given out earlier stay good and show the new picture.
    s.Icons[it->second] = std::move(icon);
    return;
  }
  s.Icons.push_back(std::move(icon));
  s.IconNames[name] = s.Icons.size() - 1;
}

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
  // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does
  // not fit a signed int.
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The system icons: 32 by 32 pictures of our own, made of discs, a
// triangle and letters drawn at twice their pattern's size.
constexpr std::uint32_t CLEAR = 0x00000000;
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t YELLOW = 0xFFFFFF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;
constexpr std::uint32_t NAVY = 0xFF000080;
constexpr std::uint32_t GREY = 0xFFC0C0C0;

struct Picture {
  std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(ICON_SIZE * ICON_SIZE, CLEAR);
  void Set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < ICON_SIZE && y < ICON_SIZE) Pixels[static_cast<std::size_t>(y * ICON_SIZE + x)] = c;
  }
  // A disc of the fill colour with a one-pixel outline, centred in the icon.
  void Disc(double radius, std::uint32_t fill, std::uint32_t outline) {
    for (int y = 0; y < ICON_SIZE; ++y) {
      for (int x = 0; x < ICON_SIZE; ++x) {
        // Distances run from the pixel's middle to the icon's centre at 16, 16. With radius 15, on
        // row 16, x = 29 lies 13.51 away and is filled, x = 30 lies 14.51 away and is outline, and
        // x = 31 is left alone.
        const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
        if (d <= radius - 1) {
          Set(x, y, fill);
        } else if (d <= radius) {
          Set(x, y, outline);
        }
      }
    }
  }
  // Rows of '#' drawn two pixels a dot, the pattern's top-left at x, y.
  void Pattern(int x, int y, const char* const* rows, int count, std::uint32_t c) {
    for (int r = 0; r < count; ++r) {
      // Each row ends at its terminating zero, so patterns may differ in width. QUESTION_MARK, 6
      // by 9 dots, covers 12 by 18 pixels.
      for (int i = 0; rows[r][i]; ++i) {
        if (rows[r][i] != '#') continue;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) Set(x + 2 * i + dx, y + 2 * r + dy, c);
        }
      }
    }
  }
};

const char* const QUESTION_MARK[] = {" #### ", "##  ##", "    ##", "   ## ", "  ##  ", "  ##  ", "      ", "  ##  ", "  ##  "};
const char* const EXCLAMATION_MARK[] = {"##", "##", "##", "##", "##", "  ", "##", "##"};
const char* const LETTER_I[] = {" ## ", " ## ", "    ", "### ", " ## ", " ## ", " ## ", " ## ", "####"};

// Any number without a case of its own gets the application picture; LoadIcon lets only 32512 to
// 32516 through.
Icon MakeSystemIcon(std::uintptr_t number) {
  Picture p;
  switch (number) {
    case 32513:  // hand: a red stop sign with a white bar across
      p.Disc(15, RED, BLACK);
      for (int y = 13; y < 19; ++y) {
        for (int x = 7; x < 25; ++x) p.Set(x, y, WHITE);
      }
      break;
    case 32514:  // question
      p.Disc(15, WHITE, BLACK);
      p.Pattern(10, 7, QUESTION_MARK, 9, BLUE);
      break;
    case 32515:  // exclamation: a yellow triangle with a black "!"
      for (int y = 2; y < 31; ++y) {
        // Half the triangle's width grows from 0 at row 2 to 15 at row 30. On row 16 it is 7.5, so
        // x = 10 to 21 is yellow, with two black pixels on either side; row 30 is black throughout
        // and forms the base.
        const double half = (y - 2) * 15.0 / 28.0;
        for (int x = 0; x < ICON_SIZE; ++x) {
          const double d = std::fabs(x + 0.5 - 16);
          if (d <= half - 1.5 && y < 30) {
            p.Set(x, y, YELLOW);
          } else if (d <= half + 0.5) {
            p.Set(x, y, BLACK);
          }
        }
      }
      p.Pattern(14, 11, EXCLAMATION_MARK, 8, BLACK);
      break;
    case 32516:  // asterisk (information): a white disc with a blue "i"
      p.Disc(15, WHITE, BLACK);
      p.Pattern(12, 7, LETTER_I, 9, BLUE);
      break;
    default:  // application: a small window with a caption
      for (int y = 3; y < 29; ++y) {
        for (int x = 2; x < 30; ++x) {
          const bool edge = x == 2 || x == 29 || y == 3 || y == 28 || y == 9;
          p.Set(x, y, edge ? BLACK : (y < 9 ? NAVY : WHITE));
        }
      }
      for (int x = 4; x < 8; ++x) p.Set(x, 6, GREY);
      break;
  }
  // Draw is left empty, which marks the icon as already drawn for FindIcon.
  return Icon{ICON_SIZE, ICON_SIZE, std::move(p.Pixels)};
}

bool IsSystemIconNumber(std::uintptr_t number) { return number >= 32512 && number <= 32516; }

}  // namespace

void RegisterBitmapResource(const char* name, std::vector<std::uint8_t> dibFile) {
  if (name == nullptr) return;
  S().Bitmaps[name] = Bitmap{std::move(dibFile), nullptr};
}

void RegisterBitmapResource(const char* name, std::function<std::vector<std::uint8_t>()> drawDibFile) {
  // An empty function is refused before the map is touched, so a bitmap already stored under the
  // name survives.
  if (name == nullptr || !drawDibFile) return;
  S().Bitmaps[name] = Bitmap{{}, std::move(drawDibFile)};
}

void RegisterIconResource(const char* name, int width, int height, std::vector<std::uint32_t> argb) {
  // DrawIcon trusts the size and checks no index, so the pixel count must match exactly.
  if (name == nullptr || width <= 0 || height <= 0 ||
      argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    std::fprintf(stderr, "resources: icon \"%s\" has no %dx%d picture\n", name ? name : "(null)", width, height);
    return;
  }
  StoreIcon(name, Icon{width, height, std::move(argb), nullptr});
}

// The pixel count is unknown until drawArgb runs, so FindIcon checks it then.
void RegisterIconResource(const char* name, int width, int height, std::function<std::vector<std::uint32_t>()> drawArgb) {
  if (name == nullptr || width <= 0 || height <= 0 || !drawArgb) {
    std::fprintf(stderr, "resources: icon \"%s\" has no %dx%d picture\n", name ? name : "(null)", width, height);
    return;
  }
  StoreIcon(name, Icon{width, height, {}, std::move(drawArgb)});
}

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
  // A resource number is no string address, so it must be turned away before find reads it as
  // text.
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto it = S().Bitmaps.find(name);
  if (it == S().Bitmaps.end()) return nullptr;
  // The bytes are kept whatever they are: if they prove to be no BMP, later loads fail too without
  // drawing again.
  if (it->second.Draw) it->second.File = std::exchange(it->second.Draw, nullptr)();
  const std::vector<std::uint8_t>& file = it->second.File;
  constexpr std::size_t FILE_HEADER = 14;
  // 26 bytes are the least that hold the file header and a 12-byte core header, and the fixed
  // reads below stay within them.
  if (file.size() < FILE_HEADER + 12 || file[0] != 'B' || file[1] != 'M') return nullptr;
  const std::size_t offset = Read32(&file[10]);
  if (offset <= FILE_HEADER || offset > file.size()) return nullptr;
  // The info block as a 40-byte header, so a core header is read too.
  BITMAPINFOHEADER header;
  const std::size_t headerSize = Read32(&file[FILE_HEADER]);
  if (headerSize >= 40) {
    std::memcpy(&header, &file[FILE_HEADER], sizeof header);
  } else {
    // Here width and height are 16-bit fields, widened into the larger header; biSize keeps the
    // block's own size.
    header.biSize = static_cast<DWORD>(headerSize);
    header.biWidth = Read16(&file[FILE_HEADER + 4]);
    header.biHeight = Read16(&file[FILE_HEADER + 6]);
    header.biPlanes = Read16(&file[FILE_HEADER + 8]);
    header.biBitCount = Read16(&file[FILE_HEADER + 10]);
  }
  // info points at the block in the file itself, not at the copy in header, so the colour table
  // behind it stays within reach. With offset 118 the block has 104 bytes: a 40-byte header and 16
  // colours of 4 bytes.
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&file[FILE_HEADER]);
  return CreateDIBitmap(nullptr, &header, CBM_INIT, &file[offset], info, DIB_RGB_COLORS, offset - FILE_HEADER,
                        file.size() - offset);
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
  if (name == nullptr) return nullptr;
  Store& s = S();
  if (IS_INTRESOURCE(name)) {
    const auto number = reinterpret_cast<std::uintptr_t>(name);
    if (instance != nullptr || !IsSystemIconNumber(number)) return nullptr;
    auto it = s.SystemIcons.find(number);
    if (it != s.SystemIcons.end()) return IconHandle(it->second);
    // Drawn on first request and remembered by number, so later calls return the same handle. It
    // gets no entry in IconNames, so a registered name cannot replace it.
    s.Icons.push_back(MakeSystemIcon(number));
    s.SystemIcons[number] = s.Icons.size() - 1;
    return IconHandle(s.Icons.size() - 1);
  }
  // A named icon is found whatever the instance, and is not drawn yet: only FindIcon does that.
  auto it = s.IconNames.find(name);
  return it == s.IconNames.end() ? nullptr : IconHandle(it->second);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const Icon* found = FindIcon(icon);
  if (found == nullptr || dc == nullptr) return FALSE;
  const int px = UiScale();
  for (int row = 0; row < found->Height; ++row) {
    for (int col = 0; col < found->Width; ++col) {
      const std::uint32_t argb = found->Argb[static_cast<std::size_t>(row * found->Width + col)];
      // Alpha is a threshold, not a blend: 0x7F is skipped and 0x80 is drawn solid.
      if ((argb >> 24) < 0x80) continue;
      const COLORREF color = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
      // At the UI scale a pixel of the icon is a square of whole pixels.
      for (int dy = 0; dy < px; ++dy) {
        // At scale 2, column 3 fills x + 6 and x + 7.
        for (int dx = 0; dx < px; ++dx) SetPixel(dc, x + col * px + dx, y + row * px + dy, color);
      }
    }
  }
  return TRUE;
}

// Each out pointer may be null when that value is not wanted; on false none of them is written.
// The call draws a pending icon, as DrawIcon does.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb) {
  const Icon* found = FindIcon(icon);
  if (found == nullptr) return false;
  if (width) *width = found->Width;
  if (height) *height = found->Height;
  if (argb) *argb = found->Argb;
  return true;
}

// Handles from before the reset must be dropped: indexes start again at 0, so an old handle may
// come to name a newer icon.
void ResetResources() { S() = Store{}; }
