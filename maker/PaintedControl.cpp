#include "maker/PaintedControl.h"

#include "maker/MakerState.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr COLORREF LIGHT_GRAY = RGB(192, 192, 192);

// Puts back the pen and brush a drawing operation found in the DC.
class KeepPenAndBrush {
 public:
  explicit KeepPenAndBrush(HDC dc)
      : dc_(dc), pen_(SelectObject(dc, GetStockObject(BLACK_PEN))), brush_(SelectObject(dc, GetStockObject(NULL_BRUSH))) {}
  ~KeepPenAndBrush() {
    if (pen_) SelectObject(dc_, pen_);
    if (brush_) SelectObject(dc_, brush_);
  }
  KeepPenAndBrush(const KeepPenAndBrush&) = delete;
  KeepPenAndBrush& operator=(const KeepPenAndBrush&) = delete;

 private:
  HDC dc_;
  HGDIOBJ pen_;
  HGDIOBJ brush_;
};

void Text(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void SelectGrayPen(HDC dc) {
  if (TheMakerState.GrayPen) SelectObject(dc, TheMakerState.GrayPen);
}

}  // namespace

void PaintedControl::DrawBackground(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
}

void PaintedControl::DrawLogo(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  if (TheMakerState.LogoBitmapHandle == nullptr) return;
  HDC memory = CreateCompatibleDC(item.hDC);
  HGDIOBJ previous = SelectObject(memory, TheMakerState.LogoBitmapHandle);
  StretchBlt(item.hDC, 0, 0, 335, 40, memory, 0, 0, 335, 40, SRCCOPY);
  if (previous) SelectObject(memory, previous);
  DeleteDC(memory);
}

void PaintedControl::DrawGroupFrame(const DRAWITEMSTRUCT& item, const std::string& caption) {
  HDC dc = item.hDC;
  KeepPenAndBrush keep(dc);
  const int right = item.rcItem.right;
  const int bottom = item.rcItem.bottom;
  FillRect(dc, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  // A grey rectangle with a white one a pixel lower right: the etched look.
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  SelectGrayPen(dc);
  Rectangle(dc, 0, 6, right - 1, bottom - 1);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, 1, 7, right, bottom);
  // The caption's opaque background breaks the top edge under it.
  SetBkColor(dc, LIGHT_GRAY);
  Text(dc, 5, -1, caption);
  if (caption == "Effects:") Text(dc, 160, -1, "Movement:");
}

void PaintedControl::DrawCheckBox(const DRAWITEMSTRUCT& item, const std::string& caption, bool checked) {
  HDC dc = item.hDC;
  KeepPenAndBrush keep(dc);
  if (item.itemState & ODS_SELECTED) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, 12, 12);
    Rectangle(dc, 1, 1, 11, 11);
    return;
  }
  FillRect(dc, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  SetBkColor(dc, LIGHT_GRAY);
  Text(dc, 17, -1, caption);
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  SelectGrayPen(dc);
  Rectangle(dc, 0, 0, 12, 12);
  // A white left and top edge on the grey box.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, 0, 0, 1, 11);
  Rectangle(dc, 0, 0, 11, 1);
  if (!checked) return;
  // The tick, two pixels thick.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, 2, 6);
  const POINT tick[] = {{2, 9}, {3, 9}, {3, 5}, {3, 9}, {9, 3}, {9, 2}, {3, 8}};
  for (const POINT& p : tick) LineTo(dc, p.x, p.y);
}
