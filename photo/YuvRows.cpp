/*
 * Turns rows of 8-bit planar YCbCr into BGR bytes with integer arithmetic. A pixel format is first
 * mapped to a layout, which carries the chroma shifts and the range; each row is then converted
 * with that range's coefficients, after chroma halved across has been doubled to one sample a
 * pixel. Both steps exist as a plain and an AVX2 build of the same code, chosen at run time, so
 * the results agree.
 */
#include "photo/YuvRows.h"

#include <cstddef>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

// BT.601 in 16.16 fixed point: the luma's scale and offset, and what each
// chroma sample (less 128) adds to red, takes from green and adds to blue.
struct Coefficients {
  int Luma;
  int LumaOffset;
  int RedV;
  int GreenU;
  int GreenV;
  int BlueU;
};
constexpr Coefficients FULL_RANGE{65536, 0, 91881, 22554, 46802, 116130};
// Luma 16 to 235 and chroma 16 to 240 stretched to 0 to 255.
constexpr Coefficients LIMITED_RANGE{76309, 16, 104597, 25675, 53279, 132201};
constexpr int HALF = 1 << 15;  // rounds the 16.16 sums to the nearest

// Strong colours overshoot a byte: full-range luma 255 with cr 255 gives red 433, which must
// become 255 and not wrap to 177.
inline std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// One sample of chroma a pixel; written so that the compiler turns it
// into SIMD code.
__attribute__((always_inline)) inline void Convert(const std::uint8_t* __restrict luma,
                                                   const std::uint8_t* __restrict cb,
                                                   const std::uint8_t* __restrict cr, int width, Coefficients c,
                                                   std::uint8_t* __restrict out) {
  for (int x = 0; x < width; ++x) {
    // The rounding half is added once here and so reaches all three channels. Limited-range white,
    // luma 235, gives 219 x 76309 + 32768, which shifts down to 255.
    const int y = (luma[x] - c.LumaOffset) * c.Luma + HALF;
    const int u = cb[x] - 128;
    const int v = cr[x] - 128;
    out[3 * x] = Clamp((y + c.BlueU * u) >> 16);
    out[3 * x + 1] = Clamp((y - c.GreenU * u - c.GreenV * v) >> 16);
    out[3 * x + 2] = Clamp((y + c.RedV * v) >> 16);
  }
}

// Each of count chroma samples twice.
__attribute__((always_inline)) inline void Widen(const std::uint8_t* __restrict from, int count,
                                                 std::uint8_t* __restrict to) {
  for (int x = 0; x < count; ++x) {
    to[2 * x] = from[x];
    to[2 * x + 1] = from[x];
  }
}

// Convert is forced inline so that its body is compiled here with AVX2 allowed. A processor
// without AVX2 must not get here, which YuvRowToBgr checks.
__attribute__((target("avx2"))) void ConvertWide(const std::uint8_t* luma, const std::uint8_t* cb,
                                                 const std::uint8_t* cr, int width, Coefficients c,
                                                 std::uint8_t* out) {
  Convert(luma, cb, cr, width, c, out);
}

__attribute__((target("avx2"))) void WidenWide(const std::uint8_t* from, int count, std::uint8_t* to) {
  Widen(from, count, to);
}

}  // namespace

// Keeps the range and the shift across but drops the shift down: 4:2:0 becomes 4:2:2, and 4:4:0
// becomes 4:4:4.
int YuvFitFormatOf(int format) {
  switch (static_cast<AVPixelFormat>(format)) {
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUVJ444P;
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUVJ422P;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUV440P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUV420P: return AV_PIX_FMT_YUV422P;
    default: return AV_PIX_FMT_NONE;
  }
}

std::optional<YuvLayout> YuvLayoutOf(int format) {
  switch (static_cast<AVPixelFormat>(format)) {
    case AV_PIX_FMT_YUVJ444P: return YuvLayout{0, 0, true};
    case AV_PIX_FMT_YUVJ422P: return YuvLayout{1, 0, true};
    case AV_PIX_FMT_YUVJ440P: return YuvLayout{0, 1, true};
    case AV_PIX_FMT_YUVJ420P: return YuvLayout{1, 1, true};
    case AV_PIX_FMT_YUV444P: return YuvLayout{0, 0, false};
    case AV_PIX_FMT_YUV422P: return YuvLayout{1, 0, false};
    case AV_PIX_FMT_YUV440P: return YuvLayout{0, 1, false};
    case AV_PIX_FMT_YUV420P: return YuvLayout{1, 1, false};
    default: return std::nullopt;
  }
}

void YuvRowToBgr(const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr, int width,
                 const YuvLayout& layout, std::uint8_t* out, std::vector<std::uint8_t>& widened) {
  // Asked of the processor once, on the first call, and kept for later rows.
  static const bool wide = __builtin_cpu_supports("avx2");
  const Coefficients c = layout.FullRange ? FULL_RANGE : LIMITED_RANGE;
  if (layout.ChromaShiftX == 1) {
    const int samples = (width + 1) / 2;
    // Widening writes whole pairs, so an odd width needs a byte more than it has pixels: width 5
    // has 3 samples, 6 bytes a plane and 12 in widened.
    const std::size_t half = 2 * static_cast<std::size_t>(samples);
    if (widened.size() < 2 * half) widened.resize(2 * half);
    // Taken after the resize, which can move the buffer.
    std::uint8_t* wideCb = widened.data();
    std::uint8_t* wideCr = widened.data() + half;
    if (wide) {
      WidenWide(cb, samples, wideCb);
      WidenWide(cr, samples, wideCr);
    } else {
      Widen(cb, samples, wideCb);
      Widen(cr, samples, wideCr);
    }
    cb = wideCb;
    cr = wideCr;
  }
  if (wide) {
    ConvertWide(luma, cb, cr, width, c, out);
  } else {
    Convert(luma, cb, cr, width, c, out);
  }
}
