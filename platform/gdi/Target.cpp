/*
 * Turns a device context into something pixels can be written to or read from. MakeTarget picks
 * the bitmap or the screen as the view and works out the clip rectangles in that view's
 * coordinates; the drawing code then writes inside them and calls MarkDrawn for the screen.
 * MakeSource does the same for reading, without clips, and ResolveColor turns a COLORREF into the
 * pixel to write.
 */
#include "internal/Target.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Palette.h"
#include "internal/Rects.h"

namespace gdi_internal {
namespace {

SurfaceView ScreenView() {
  Framebuffer& screen = ScreenFramebuffer();
  return SurfaceView{screen.Row(0), screen.Stride(), screen.Width(), screen.Height(), false};
}

// The DC's bitmap, to draw into (expanded, if it was packed) or to copy
// from (as it is).
bool BitmapView(const DcRecord& dc, bool source, SurfaceView* view) {
  GdiObject* object = FindObject(dc.State.Bitmap);
  BitmapData* bitmap = object ? object->As<BitmapData>() : nullptr;
  if (bitmap == nullptr) return false;
  *view = source ? SourceViewOf(bitmap->Image) : ViewOf(bitmap->Image);
  // A packed source has no Pixels but is still readable. A view to draw into has neither when
  // there was no memory to expand the bitmap, and that is the failure caught here.
  return view->Pixels != nullptr || view->Packed != Packing::None;
}

}  // namespace

// Returns true even if no clip rectangle is left; drawing then touches nothing. False means there
// is no usable bitmap or window geometry.
bool MakeTarget(const DcRecord& dc, Target* target, bool settleAll) {
  target->Clips.clear();
  target->Origin = POINT{0, 0};
  const RECT* clip = dc.State.Clipped ? &dc.State.Clip : nullptr;
  std::vector<RECT> areas;
  if (dc.Kind == DcKind::Memory) {
    if (!BitmapView(dc, false, &target->View)) return false;
    target->Screen = false;
    areas.push_back(RECT{0, 0, target->View.Width, target->View.Height});
  } else {
    target->View = ScreenView();
    target->Screen = true;
    const RECT screen{0, 0, target->View.Width, target->View.Height};
    if (dc.Window == nullptr) {
      areas.push_back(screen);
    } else {
      if (!DisplayGeometry(dc.Window, dc.ClientArea, &target->Origin, &areas)) return false;
      // Parts of a window beyond the screen edge are cut off, as rows are later written without
      // bounds checks.
      for (RECT& area : areas) area = Intersect(area, screen);
    }
  }
  for (const RECT& area : areas) {
    RECT r = area;
    // The DC's clip is relative to its origin and the areas are not: with origin (100, 200), a
    // clip of 10, 10, 50, 50 becomes 110, 210, 150, 250.
    if (clip) r = Intersect(r, Offset(*clip, target->Origin.x, target->Origin.y));
    if (!IsEmpty(r)) target->Clips.push_back(r);
  }
  if (target->Screen && settleAll) {
    for (const RECT& r : target->Clips) ScreenFramebuffer().Settle(r);
  }
  return true;
}


namespace {

// Does what to the owed areas of the screen within rect and the target's
// rectangles.
void OnOwedAreas(const Target& target, const RECT& rect, void (Framebuffer::*what)(const RECT&)) {
  if (!target.Screen) return;
  Framebuffer& screen = ScreenFramebuffer();
  if (!screen.HasOwed()) return;
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(rect, clip);
    if (!IsEmpty(r)) (screen.*what)(r);
  }
}

}  // namespace

void SettleBeforeDrawing(const Target& target, const RECT& rect) { OnOwedAreas(target, rect, &Framebuffer::Settle); }

void ForgetBeforeOverwriting(const Target& target, const RECT& rect) {
  OnOwedAreas(target, rect, &Framebuffer::Forget);
}


bool MakeSource(const DcRecord& dc, SurfaceView* view, POINT* origin) {
  *origin = POINT{0, 0};
  if (dc.Kind == DcKind::Memory) return BitmapView(dc, true, view);
  // The whole screen is settled first, since the caller may read from any part of the view.
  ScreenFramebuffer().SettleAll();
  *view = ScreenView();
  if (dc.Window == nullptr) return true;
  std::vector<RECT> unused;
  // Only the origin is wanted; the window's visible areas are dropped, so the source is not
  // limited to them.
  return DisplayGeometry(dc.Window, dc.ClientArea, origin, &unused);
}

COLORREF PaletteEntryColor(const DcRecord& dc, unsigned index) {
  return PaletteColor(dc.State.Palette, index);
}

COLORREF PaletteColor(HPALETTE handle, unsigned index) {
  GdiObject* object = FindObject(handle);
  PaletteData* palette = object ? object->As<PaletteData>() : nullptr;
  if (palette == nullptr || palette->Entries.empty()) return RGB(0, 0, 0);
  // An index past the end falls back to entry 0, which exists because the empty palette has
  // already returned black.
  if (index >= palette->Entries.size()) index = 0;
  const PALETTEENTRY& e = palette->Entries[index];
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

Pixel ResolveColor(const DcRecord& dc, COLORREF color, bool mono) {
  // The high byte says how to read the rest: 1 a palette index, 2 a
  // palette-relative RGB (the RGB itself on a true-colour screen).
  if ((color >> 24) == 1) color = PaletteEntryColor(dc, color & 0xFFFF);
  // The mask drops the marker byte: 0x02FF8040 is read as 0x00FF8040. A colour from the palette
  // has none left, so it passes unchanged.
  const Pixel pixel = PixelFromColor(color & 0x00FFFFFF);
  return mono ? MonoFromPixel(pixel) : pixel;
}

// Marks the part of rect within each clip, so pixels that drawing could not reach are not marked.
void MarkDrawn(const Target& target, const RECT& rect) {
  if (!target.Screen) return;
  Framebuffer& screen = ScreenFramebuffer();
  for (const RECT& clip : target.Clips) {
    RECT r = Intersect(rect, clip);
    if (!IsEmpty(r)) screen.MarkDirty(r);
  }
}

}  // namespace gdi_internal
