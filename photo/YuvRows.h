// Rows of a planar YCbCr picture turned into BGR, as FFmpeg's scaler
// turns them (BT.601; full range for the JPEG layouts, limited otherwise;
// each chroma sample taken for the pixels it covers). The photo decoder
// has the scaler fit the planes alone and turns them into rows itself:
// the scaler fits planes with its SIMD code but turns a fitted 4:4:4
// picture into BGR with plain C, several times slower than this.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct YuvLayout {
  int ChromaShiftX = 0;  // chroma planes are 1 / 2^shift of the picture across
  int ChromaShiftY = 0;  // and down: a chroma row serves 2^shift rows
  bool FullRange = false;
};

// For an AVPixelFormat that is 8-bit planar YCbCr without alpha, its
// chroma at most halved each way: the layout to fit its planes into when
// they are scaled, with the chroma full down (the scaler's own scaling to
// BGR filters the chroma for every row, and so does its scaling of the
// planes into this layout), as an AVPixelFormat; AV_PIX_FMT_NONE for any
// other. A picture that is not scaled is turned into rows as it is, each
// chroma sample serving the pixels it covers, as the scaler's own
// conversion does.
int YuvFitFormatOf(int format);

// The layout of such a format; none for any other.
std::optional<YuvLayout> YuvLayoutOf(int format);

// Turns width pixels of one row into BGR at out (3 x width bytes, no
// more): luma holds width samples, cb and cr those of the row's chroma
// (width halved, rounded up, when the chroma is halved across). widened is
// room the call keeps between rows: it allocates nothing when widened
// holds 4 x ((width + 1) / 2) bytes.
void YuvRowToBgr(const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr, int width,
                 const YuvLayout& layout, std::uint8_t* out, std::vector<std::uint8_t>& widened);
