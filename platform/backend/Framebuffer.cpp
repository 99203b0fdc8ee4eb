#include "platform/backend/Framebuffer.h"

#include "platform/backend/Backend.h"

#include <algorithm>

namespace {

constexpr std::size_t MAX_DIRTY = 32;

RECT Clip(const RECT& r, int width, int height) {
  return RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
              std::min(r.bottom, height)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Touch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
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
}

std::vector<std::uint32_t> Framebuffer::Pixels() const {
  std::vector<std::uint32_t> all;
  all.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) all.insert(all.end(), Row(y), Row(y) + width_);
  return all;
}

void Framebuffer::UseMemory(std::uint32_t* pixels, int stride) {
  if (pixels == nullptr || stride < width_ || pixels == pixels_) return;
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
  for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, 0u);
  dirty_.assign(1, RECT{0, 0, width_, height_});
}

void Framebuffer::UseOwnMemory() {
  if (!UsesLentMemory()) return;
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
      r = Union(*it, r);
      it = rects.erase(it);
    } else {
      ++it;
    }
  }
  rects.push_back(r);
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

Framebuffer& ScreenFramebuffer() { return PlatformBackend().Screen(); }
