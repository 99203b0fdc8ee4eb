#include "maker/PaintedControl.h"

#include "maker/MakerState.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Scale.h"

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

// Selects pen into the DC, at the UI scale as a pen that many pixels wide
// of the same colour (kept until the next Select or the end of the
// drawing operation), so a line of the look is a whole number of pixels.
class ScaledPen {
 public:
  explicit ScaledPen(HDC dc) : dc_(dc) {}
  ~ScaledPen() { Drop(); }
  ScaledPen(const ScaledPen&) = delete;
  ScaledPen& operator=(const ScaledPen&) = delete;

  void Select(HGDIOBJ pen) {
    if (pen == nullptr) return;
    if (UiScale() == 1) {
      SelectObject(dc_, pen);
      return;
    }
    LOGPEN log{};
    GetObject(pen, sizeof log, &log);
    HPEN wide = CreatePen(PS_SOLID, UiScale(), log.lopnColor);
    SelectObject(dc_, wide);
    Drop();
    made_ = wide;
  }

 private:
  void Drop() {
    if (made_ == nullptr) return;
    // A pen still selected cannot be deleted: it is replaced first.
    HGDIOBJ current = SelectObject(dc_, GetStockObject(BLACK_PEN));
    if (current != made_) SelectObject(dc_, current);
    DeleteObject(made_);
    made_ = nullptr;
  }

  HDC dc_;
  HPEN made_ = nullptr;
};

}  // namespace

void PaintedControl::DrawBackground(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
}

void PaintedControl::DrawLogo(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  if (TheMakerState.LogoBitmapHandle == nullptr) return;
  HDC memory = CreateCompatibleDC(item.hDC);
  HGDIOBJ previous = SelectObject(memory, TheMakerState.LogoBitmapHandle);
  // At the UI scale each of the logo's pixels is a square of whole pixels.
  StretchBlt(item.hDC, 0, 0, UiPixels(335), UiPixels(40), memory, 0, 0, 335, 40, SRCCOPY);
  if (previous) SelectObject(memory, previous);
  DeleteDC(memory);
}

void PaintedControl::DrawGroupFrame(const DRAWITEMSTRUCT& item, const std::string& caption) {
  HDC dc = item.hDC;
  KeepPenAndBrush keep(dc);
  ScaledPen pen(dc);
  const int px = UiScale();
  const int right = item.rcItem.right;
  const int bottom = item.rcItem.bottom;
  FillRect(dc, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  // A grey rectangle with a white one a pixel lower right: the etched look.
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  pen.Select(TheMakerState.GrayPen);
  Rectangle(dc, 0, 6 * px, right - px, bottom - px);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  pen.Select(GetStockObject(WHITE_PEN));
  Rectangle(dc, px, 7 * px, right, bottom);
  // The caption's opaque background breaks the top edge under it.
  SetBkColor(dc, LIGHT_GRAY);
  Text(dc, 5 * px, -px, caption);
  if (caption == "Effects:") Text(dc, 160 * px, -px, "Movement:");
}

void PaintedControl::DrawCheckBox(const DRAWITEMSTRUCT& item, const std::string& caption, bool checked) {
  HDC dc = item.hDC;
  KeepPenAndBrush keep(dc);
  ScaledPen pen(dc);
  const int px = UiScale();
  if (item.itemState & ODS_SELECTED) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    pen.Select(GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, 12 * px, 12 * px);
    Rectangle(dc, px, px, 11 * px, 11 * px);
    return;
  }
  FillRect(dc, &item.rcItem, GetStockObject(LTGRAY_BRUSH));
  SetBkColor(dc, LIGHT_GRAY);
  Text(dc, 17 * px, -px, caption);
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  pen.Select(TheMakerState.GrayPen);
  Rectangle(dc, 0, 0, 12 * px, 12 * px);
  // A white left and top edge on the grey box.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  pen.Select(GetStockObject(WHITE_PEN));
  Rectangle(dc, 0, 0, px, 11 * px);
  Rectangle(dc, 0, 0, 11 * px, px);
  if (!checked) return;
  // The tick, two pixels thick. A wide pen's square is centred on the
  // point, so the points move by half a pixel of the scale to cover the
  // squares that the pixels of scale 1 become.
  pen.Select(GetStockObject(BLACK_PEN));
  const int half = px / 2;
  MoveTo(dc, 2 * px + half, 6 * px + half);
  const POINT tick[] = {{2, 9}, {3, 9}, {3, 5}, {3, 9}, {9, 3}, {9, 2}, {3, 8}};
  for (const POINT& p : tick) LineTo(dc, p.x * px + half, p.y * px + half);
}
