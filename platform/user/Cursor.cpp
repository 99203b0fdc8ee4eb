/*
 * Keeps cursors in a table behind numeric handles and reduces them to whether they hide the
 * pointer. CreateCursor settles that once from the masks and stores the answer with the size, not
 * the pixels; SetCursor later uses it to show or hide the backend's pointer.
 */
#include "platform/user/Cursor.h"

#include "platform/backend/Backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CursorShape {
  int Width = 0;
  int Height = 0;
  bool Invisible = false;
};

struct CursorTable {
  std::map<std::uintptr_t, CursorShape> Shapes;
  std::map<std::string, HCURSOR> Resources;
  // Starts at 1, so no cursor gets the null handle, and only counts up, so a destroyed cursor's
  // number is not given out again.
  std::uintptr_t Next = 1;
  HCURSOR Current = nullptr;
  HCURSOR Arrow = nullptr;
};

CursorTable& T() {
  static CursorTable table;
  return table;
}

HCURSOR Add(const CursorShape& shape) {
  CursorTable& t = T();
  const std::uintptr_t number = t.Next++;
  t.Shapes[number] = shape;
  return HandleFromNumber<HCURSOR>(number);
}

}  // namespace

HCURSOR CreateCursor(HINSTANCE, int, int, int width, int height, const void* andMask, const void* xorMask) {
  if (width <= 0 || height <= 0 || andMask == nullptr || xorMask == nullptr) return nullptr;
  // Rows are padded to whole 16-bit words: a width of 16 takes 2 bytes, 17 takes 4.
  const int rowBytes = (width + 15) / 16 * 2;
  const auto* a = static_cast<const std::uint8_t*>(andMask);
  const auto* x = static_cast<const std::uint8_t*>(xorMask);
  bool invisible = true;
  for (int y = 0; y < height && invisible; ++y) {
    for (int col = 0; col < width; ++col) {
      const std::size_t byte = static_cast<std::size_t>(y * rowBytes + col / 8);
      // The leftmost pixel is the highest bit: column 10 is bit 0x20 of the row's second byte.
      const int bit = 0x80 >> (col % 8);
      if (!(a[byte] & bit) || (x[byte] & bit)) {
        invisible = false;
        break;
      }
    }
  }
  return Add(CursorShape{width, height, invisible});
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorTable& t = T();
  // The arrow is shared by all LoadCursor callers, so it stays in the table.
  if (cursor == t.Arrow) return TRUE;
  return t.Shapes.erase(HandleNumber(cursor)) ? TRUE : FALSE;
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  CursorTable& t = T();
  if (instance == nullptr && name == IDC_ARROW) {
    if (t.Arrow == nullptr) t.Arrow = Add(CursorShape{32, 32, false});
    return t.Arrow;
  }
  // Such a value is a number in pointer form, not text; the lookup below would read it as a
  // string.
  if (HandleNumber(name) < 0x10000) return nullptr;  // an unknown numbered resource
  auto it = t.Resources.find(name);
  return it == t.Resources.end() ? nullptr : it->second;
}

void RegisterCursorResource(const char* name, HCURSOR cursor) { T().Resources[name] = cursor; }

HCURSOR SetCursor(HCURSOR cursor) {
  CursorTable& t = T();
  HCURSOR old = t.Current;
  // An unknown handle changes nothing, while null is accepted and hides the pointer.
  if (cursor != nullptr && t.Shapes.count(HandleNumber(cursor)) == 0) return old;
  t.Current = cursor;
  PlatformBackend().SetPointerVisible(cursor != nullptr && !IsCursorInvisible(cursor));
  return old;
}

HCURSOR GetCursor() { return T().Current; }

bool IsCursorInvisible(HCURSOR cursor) {
  auto it = T().Shapes.find(HandleNumber(cursor));
  return it != T().Shapes.end() && it->second.Invisible;
}
