/*
 * Keeps the screen's pixels, the rectangles changed since the last present, and the owed areas
 * whose pixels still sit in shared pictures. MarkDirty collects changes, and TakeDirty hands them
 * over and empties the list. Owe adds a picture area; Settle, SettleOldest and Forget take areas
 * off again, the first two by copying their pixels into memory. Owed areas never overlap and lie
 * within the screen: Owe sees to both, and cutting an area into pieces keeps both true. Row gives
 * the memory alone, so code that uses it directly must settle what it touches first.
 */
#include "platform/backend/Framebuffer.h"

#include "platform/backend/Backend.h"

#include <algorithm>

namespace {

constexpr std::size_t MAX_DIRTY = 32;
// Owed areas beyond this many are settled, the oldest half at once: a few
// pictures and the pieces left of them are all a show owes at once.
constexpr std::size_t MAX_OWED = 16;

// A rectangle wholly off the screen comes out inverted, not zero-sized: {-20,0,-10,5} gives
// {0,0,-10,5}. Empty reports that as empty too.
RECT Clip(const RECT& r, int width, int height) {
  return RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
              std::min(r.bottom, height)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Shared edges count, so neighbours are folded as well: {0,0,10,10} and {10,0,20,10} become
// {0,0,20,10}.
bool Touch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The owed area's pieces outside hole, each with its own picture corner.
void AddOwedPieces(const Framebuffer::OwedArea& owed, const RECT& hole, std::vector<Framebuffer::OwedArea>* out) {
  std::vector<RECT> pieces;
  SubtractRect(owed.Area, hole, &pieces);
  for (const RECT& piece : pieces) {
    // The copy takes Shown along, so the pieces of a shown area still count as shown.
    Framebuffer::OwedArea part = owed;
    part.Area = piece;
    // Keeps each screen pixel on the same picture pixel: a piece that starts 3 columns into the
    // old area reads from From.x + 3.
    part.From = POINT{owed.From.x + (piece.left - owed.Area.left), owed.From.y + (piece.top - owed.Area.top)};
    out->push_back(std::move(part));
  }
}

}  // namespace

Framebuffer::Framebuffer(int width, int height) { Resize(width, height); }

void Framebuffer::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stride_ = width_;
  own_.assign(static_cast<std::size_t>(width_) * height_, 0);
  pixels_ = own_.data();
  dirty_.clear();
  dirty_.push_back(RECT{0, 0, width_, height_});
  // Dropped rather than settled: the content is black now, and old areas may lie outside the new
  // size.
  DropOwed();
}

std::uint32_t Framebuffer::Pixel(int x, int y) const {
  // The first hit is the only one, since owed areas do not overlap. x and y are not checked and
  // must be on the screen.
  for (const OwedArea& owed : owed_) {
    if (Inside(owed.Area, x, y)) {
      return owed.Picture->Row(owed.From.y + (y - owed.Area.top))[owed.From.x + (x - owed.Area.left)];
    }
  }
  return Row(y)[x];
}

std::vector<std::uint32_t> Framebuffer::Pixels() const {
  std::vector<std::uint32_t> all;
  all.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) all.insert(all.end(), Row(y), Row(y) + width_);
  // Memory goes in first and the owed pixels over it, because the memory under an owed area is out
  // of date.
  for (const OwedArea& owed : owed_) {
    const RECT& a = owed.Area;
    for (int y = a.top; y < a.bottom; ++y) {
      const std::uint32_t* from = owed.Picture->Row(owed.From.y + (y - a.top)) + owed.From.x;
      std::copy(from, from + (a.right - a.left), all.begin() + static_cast<std::ptrdiff_t>(y) * width_ + a.left);
    }
  }
  return all;
}

void Framebuffer::UseMemory(std::uint32_t* pixels, int stride) {
  if (pixels == nullptr || stride < width_ || pixels == pixels_) return;
  // The loop below copies memory only, so the owed pixels must be in it by then.
  SettleAll();
  for (int y = 0; y < height_; ++y) {
    std::copy(Row(y), Row(y) + width_, pixels + static_cast<std::ptrdiff_t>(y) * stride);
  }
  pixels_ = pixels;
  stride_ = stride;
  // The screen is held once: in the lent memory.
  std::vector<std::uint32_t>().swap(own_);
}

void Framebuffer::UseMemory(std::uint32_t* pixels, int width, int height, int stride) {
  if (pixels == nullptr || width < 1 || height < 1 || stride < width) return;
  width_ = width;
  height_ = height;
  pixels_ = pixels;
  stride_ = stride;
  std::vector<std::uint32_t>().swap(own_);
  // Row works from pixels_ and stride_, so both must be set before this. Pixels between width_ and
  // the stride are left alone.
  for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, 0u);
  dirty_.assign(1, RECT{0, 0, width_, height_});
  DropOwed();
}

void Framebuffer::UseOwnMemory() {
  if (!UsesLentMemory()) return;
  SettleAll();
  // Pixels() still reads the lent memory here, so the copy must come before pixels_ changes. Its
  // rows are packed, hence the stride of width_ below.
  own_ = Pixels();
  pixels_ = own_.data();
  stride_ = width_;
}

void AddDirtyRect(std::vector<RECT>& rects, const RECT& rect) {
  if (Empty(rect)) return;
  RECT r = rect;
  // Fold the new rectangle into any it touches, so the list stays short.
  for (auto it = rects.begin(); it != rects.end();) {
    if (Touch(*it, r)) {
      // r grows on the way, but entries already passed are not tried again, so the list can still
      // hold rectangles that overlap.
      r = Union(*it, r);
      it = rects.erase(it);
    } else {
      ++it;
    }
  }
  rects.push_back(r);
  // The 33rd rectangle collapses the list into one box: more pixels to copy, but a bounded list.
  if (rects.size() > MAX_DIRTY) {
    RECT all = rects.front();
    for (const RECT& d : rects) all = Union(all, d);
    rects.assign(1, all);
  }
}

void Framebuffer::MarkDirty(const RECT& rect) { AddDirtyRect(dirty_, Clip(rect, width_, height_)); }

std::vector<RECT> Framebuffer::TakeDirty() {
  std::vector<RECT> taken;
  taken.swap(dirty_);
  return taken;
}

void Framebuffer::HoldPictures(bool on) {
  // Owe refuses while pictures are not held, so owed_ is empty whenever the flag is off.
  if (!on) SettleAll();
  holdsPictures_ = on;
}

bool Framebuffer::Owe(const RECT& area, std::shared_ptr<const SharedPicture> picture, POINT from) {
  if (!holdsPictures_ || picture == nullptr || picture->Pixels == nullptr) return false;
  // The area within the screen, and within the picture from from on.
  RECT a = Clip(area, width_, height_);
  // area.left - from.x is the screen column where the picture's column 0 would fall; the next
  // lines bound the other sides likewise.
  a.left = std::max(a.left, area.left - from.x);
  a.top = std::max(a.top, area.top - from.y);
  a.right = std::min(a.right, area.left + (picture->Width - from.x));
  a.bottom = std::min(a.bottom, area.top + (picture->Height - from.y));
  if (Empty(a)) return true;
  std::vector<OwedArea> kept;
  // Cutting the new area out of the older ones keeps owed_ free of overlaps. The new one goes
  // last, so the list runs from oldest to newest, as SettleOldest needs.
  for (const OwedArea& owed : owed_) AddOwedPieces(owed, a, &kept);
  // From moves by what clipping cut off: area {-5,0,15,10} with from {0,0} is stored as
  // {0,0,15,10} read from {5,0}.
  kept.push_back(OwedArea{a, std::move(picture), POINT{from.x + (a.left - area.left), from.y + (a.top - area.top)}, false});
  owed_.swap(kept);
  MarkDirty(a);
  // With 17 areas this settles 9 and leaves 8, so the next few calls have room again.
  if (owed_.size() > MAX_OWED) SettleOldest(owed_.size() - MAX_OWED / 2);
  return true;
}

void Framebuffer::SettleOldest(std::size_t count) {
  // A picture that moves a pixel a step leaves a column of it owed at each
  // step: the columns of many steps lie side by side, so they are written
  // a row at a time, each row of memory touched once for all of them.
  count = std::min(count, owed_.size());
  int top = height_;
  int bottom = 0;
  for (std::size_t i = 0; i < count; ++i) {
    top = std::min(top, static_cast<int>(owed_[i].Area.top));
    bottom = std::max(bottom, static_cast<int>(owed_[i].Area.bottom));
  }
  for (int y = top; y < bottom; ++y) {
    for (std::size_t i = 0; i < count; ++i) {
      const OwedArea& owed = owed_[i];
      const RECT& a = owed.Area;
      if (y < a.top || y >= a.bottom) continue;
      const std::uint32_t* from = owed.Picture->Row(owed.From.y + (y - a.top)) + owed.From.x;
      std::copy(from, from + (a.right - a.left), Row(y) + a.left);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!owed_[i].Shown) MarkDirty(owed_[i].Area);
  }
  owed_.erase(owed_.begin(), owed_.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Framebuffer::OwesWithin(const RECT& rect) const {
  for (const OwedArea& owed : owed_) {
    if (!Empty(Intersection(owed.Area, rect))) return true;
  }
  return false;
}

void Framebuffer::Settle(const RECT& rect) {
  // Most drawing calls touch nothing owed: no new list for them.
  if (!OwesWithin(rect)) return;
  std::vector<OwedArea> kept;
  for (const OwedArea& owed : owed_) {
    const RECT i = Intersection(owed.Area, rect);
    if (Empty(i)) {
      kept.push_back(owed);
      continue;
    }
    for (int y = i.top; y < i.bottom; ++y) {
      const std::uint32_t* from =
          owed.Picture->Row(owed.From.y + (y - owed.Area.top)) + owed.From.x + (i.left - owed.Area.left);
      std::copy(from, from + (i.right - i.left), Row(y) + i.left);
    }
    if (!owed.Shown) MarkDirty(i);
    // Only the overlap was written; the rest of the area stays owed.
    AddOwedPieces(owed, i, &kept);
  }
  owed_.swap(kept);
}

void Framebuffer::Forget(const RECT& rect) {
  if (!OwesWithin(rect)) return;
  std::vector<OwedArea> kept;
  for (const OwedArea& owed : owed_) AddOwedPieces(owed, rect, &kept);
  owed_.swap(kept);
}

void Framebuffer::SettleAll() { Settle(RECT{0, 0, width_, height_}); }

void Framebuffer::DropOwed() { owed_.clear(); }

std::vector<RECT> Framebuffer::OutsideOwed(const std::vector<RECT>& rects) const {
  std::vector<RECT> out = rects;
  for (const OwedArea& owed : owed_) {
    std::vector<RECT> next;
    // Each pass cuts one more owed area out of what the earlier passes left.
    for (const RECT& r : out) SubtractRect(r, owed.Area, &next);
    out.swap(next);
  }
  return out;
}

void Framebuffer::MarkOwedShown() {
  for (OwedArea& owed : owed_) owed.Shown = true;
}

// The top and bottom strips take the full width and the side strips only the hole's height, so the
// parts never overlap: {0,0,10,10} less {2,2,4,4} gives {0,0,10,2}, {0,2,2,4}, {4,2,10,4} and
// {0,4,10,10}. Parts are appended and out is never cleared, so callers can gather several results
// in one list.
void SubtractRect(const RECT& from, const RECT& hole, std::vector<RECT>* out) {
  if (Empty(from)) return;
  const RECT i = Intersection(from, hole);
  if (Empty(i)) {
    out->push_back(from);
    return;
  }
  if (from.top < i.top) out->push_back(RECT{from.left, from.top, from.right, i.top});
  if (from.left < i.left) out->push_back(RECT{from.left, i.top, i.left, i.bottom});
  if (i.right < from.right) out->push_back(RECT{i.right, i.top, from.right, i.bottom});
  if (i.bottom < from.bottom) out->push_back(RECT{from.left, i.bottom, from.right, from.bottom});
}

Framebuffer& ScreenFramebuffer() { return PlatformBackend().Screen(); }
