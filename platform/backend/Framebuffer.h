// The emulated screen: one true-colour framebuffer, owned by the backend,
// that GDI draws into and a display backend shows. It records the
// rectangles drawn since they were last shown, so a backend copies only
// what changed. Its pixels are its own, or memory a display backend lends
// it (the window's own surface), so that the screen is held only once.
//
// A backend that can keep pictures on the display's side (an X pixmap)
// lets areas be owed (HoldPictures): an owed area shows a picture's
// pixels that are not written into the framebuffer's memory, and the
// backend copies them on the display from its own copy of the picture, so
// a picture moved across the screen at every step costs neither process a
// copy of its pixels into the framebuffer. Whatever draws into or reads
// the memory of an owed area settles it first (Settle: the picture's
// pixels are written there); Pixel() and Pixels() give the owed pixels.
#pragma once

#include "platform/backend/SharedPicture.h"
#include "platform/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Framebuffer {
 public:
  Framebuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels as 0x00RRGGBB, rows top to bottom, Stride() pixels from one
  // row to the next.
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  int Stride() const { return stride_; }
  std::uint32_t Pixel(int x, int y) const;
  // A copy of every pixel, rows top to bottom, Width() pixels a row.
  std::vector<std::uint32_t> Pixels() const;

  // Changes the size; the content becomes black and all of it dirty. The
  // pixels are the framebuffer's own again.
  void Resize(int width, int height);
  // Draws from now on into pixels (stride pixels a row, at least
  // Width() × Height() of the current size), which the caller keeps valid
  // until Resize or UseOwnMemory; the content is carried over.
  void UseMemory(std::uint32_t* pixels, int stride);
  // Takes lent memory as a new screen of width × height: black, and all
  // of it dirty, as Resize leaves it, with no memory of its own.
  void UseMemory(std::uint32_t* pixels, int width, int height, int stride);
  // Takes the content back into memory of the framebuffer's own (before
  // lent memory goes away).
  void UseOwnMemory();
  bool UsesLentMemory() const { return pixels_ != own_.data(); }
  // Notes that rect (clipped to the screen) was drawn.
  void MarkDirty(const RECT& rect);
  bool HasDirty() const { return !dirty_.empty(); }
  // The rectangles drawn since the last call, merged when they overlap much.
  std::vector<RECT> TakeDirty();

  // An area whose pixels are picture's, From its top-left corner on, and
  // not yet in the framebuffer's memory; Shown once the backend has put
  // it on the display.
  struct OwedArea {
    RECT Area;
    std::shared_ptr<const SharedPicture> Picture;
    POINT From;
    bool Shown = false;
  };
  // On when the backend can show owed areas; turning it off settles them.
  void HoldPictures(bool on);
  bool HoldsPictures() const { return holdsPictures_; }
  // Area (clipped to the screen and to the picture) shows picture from
  // from on, replacing what was owed there. The area is marked dirty, so
  // that a present comes: the backend shows it from the picture, and the
  // memory only OutsideOwed. False (nothing owed) when pictures are not
  // held.
  bool Owe(const RECT& area, std::shared_ptr<const SharedPicture> picture, POINT from);
  // Writes the owed pixels within rect into memory; an area not yet shown
  // is marked dirty, since the display has not had it.
  void Settle(const RECT& rect);
  void SettleAll();
  // Forgets what is owed within rect without writing it: for a caller
  // that writes every pixel of rect next and marks it dirty.
  void Forget(const RECT& rect);
  bool HasOwed() const { return !owed_.empty(); }
  const std::vector<OwedArea>& Owed() const { return owed_; }
  // rects without the owed areas: what the memory holds of them.
  std::vector<RECT> OutsideOwed(const std::vector<RECT>& rects) const;
  // The backend has shown every owed area.
  void MarkOwedShown();

 private:
  void DropOwed();
  bool OwesWithin(const RECT& rect) const;
  // Writes the first count owed areas into memory and forgets them.
  void SettleOldest(std::size_t count);
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<std::uint32_t> own_;
  std::uint32_t* pixels_ = nullptr;
  std::vector<RECT> dirty_;
  bool holdsPictures_ = false;
  std::vector<OwedArea> owed_;
};

// Adds rect to a list of rectangles to be shown, folded into those it
// touches; a list grown long becomes the one rectangle around it all.
void AddDirtyRect(std::vector<RECT>& rects, const RECT& rect);

// The parts of from outside hole (at most four), added to out.
void SubtractRect(const RECT& from, const RECT& hole, std::vector<RECT>* out);

// The one screen of the program.
Framebuffer& ScreenFramebuffer();
