#include "photo/JpegPlanes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

namespace {

// libjpeg ends a failed call through error_exit, which must not return:
// it jumps back to the reader. A warning (corrupt data, a file cut short)
// is noted, and the JPEG is left to FFmpeg.
struct ErrorJump {
  jpeg_error_mgr Manager;
  std::jmp_buf Back;
  bool Warned = false;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->Back, 1);
}

void NoteMessage(j_common_ptr info, int level) {
  if (level < 0) reinterpret_cast<ErrorJump*>(info->err)->Warned = true;
}

// The pixel format of a YCbCr JPEG's planes as they are read: by how much
// finer its luma comes out than its two chroma planes (which must come
// out alike). A reduced reading may scale the chroma's blocks less than
// the luma's, doing part of the upsampling (a 4:2:0 picture read at a
// half gives three planes of one size), so the sizes the blocks are read
// at count, not only the sampling factors; NONE for any other layout.
AVPixelFormat YuvFormatOf(const jpeg_decompress_struct& info) {
  const jpeg_component_info* c = info.comp_info;
  const auto across = [&](int i) { return c[i].h_samp_factor * c[i].DCT_scaled_size; };
  const auto down = [&](int i) { return c[i].v_samp_factor * c[i].DCT_scaled_size; };
  if (across(1) != across(2) || down(1) != down(2)) return AV_PIX_FMT_NONE;
  if (across(0) % across(1) != 0 || down(0) % down(1) != 0) return AV_PIX_FMT_NONE;
  const int h = across(0) / across(1);
  const int v = down(0) / down(1);
  if (h == 2 && v == 2) return AV_PIX_FMT_YUVJ420P;
  if (h == 2 && v == 1) return AV_PIX_FMT_YUVJ422P;
  if (h == 1 && v == 1) return AV_PIX_FMT_YUVJ444P;
  if (h == 1 && v == 2) return AV_PIX_FMT_YUVJ440P;
  if (h == 4 && v == 1) return AV_PIX_FMT_YUVJ411P;
  return AV_PIX_FMT_NONE;
}

// What the reading keeps outside the part that may be jumped out of: the
// jump skips destructors, so nothing there owns memory.
struct Reading {
  jpeg_decompress_struct Info;
  ErrorJump Errors;
  JSAMPROW* Rows[3] = {nullptr, nullptr, nullptr};
};

// The steps after the header, to the last row, each row of blocks read
// into the band and handed on. Plain C below the setjmp: the band and its
// row tables were made before and are freed by the caller, and the
// band's handler returns (it throws nothing) before libjpeg is called
// again.
bool ReadRows(Reading& r, JpegPlanes* planes, JSAMPROW* rowTables[3],
              const std::function<bool(const JpegBand&)>& band) {
  jpeg_decompress_struct& info = r.Info;
  if (setjmp(r.Errors.Back) != 0) return false;
  if (!jpeg_start_decompress(&info)) return false;
  // One call reads one row of blocks of every plane: v_samp_factor blocks
  // of DCT_scaled_size rows each.
  const int step = info.max_v_samp_factor * info.min_DCT_scaled_size;
  for (int i = 0; i < planes->Count; ++i) r.Rows[i] = rowTables[i];
  JpegBand rows;
  for (int i = 0; i < planes->Count; ++i) {
    rows.Data[i] = planes->Plane[i].data();
    rows.Linesize[i] = planes->Stride[i];
  }
  while (info.output_scanline < info.output_height) {
    const int first = static_cast<int>(info.output_scanline);
    if (jpeg_read_raw_data(&info, r.Rows, static_cast<JDIMENSION>(step)) == 0) return false;
    // A warning comes with the rows it spoils: they are not handed on.
    if (r.Errors.Warned) return false;
    rows.First = first;
    rows.Count = std::min(step, planes->Height - first);
    if (!band(rows)) return false;
  }
  jpeg_finish_decompress(&info);
  return !r.Errors.Warned;
}

}  // namespace

bool ReadJpegBands(const std::uint8_t* data, std::size_t size, int lowres, JpegPlanes* planes,
                   const std::function<bool()>& begin, const std::function<bool(const JpegBand&)>& band) {
  if (lowres < 0 || lowres > 3 || size == 0) return false;
  // Everything that owns memory comes before the jump's target: a jump
  // back runs no destructors.
  std::vector<JSAMPROW> rowTables[3];
  Reading r{};
  r.Info.err = jpeg_std_error(&r.Errors.Manager);
  r.Errors.Manager.error_exit = JumpBack;
  r.Errors.Manager.emit_message = NoteMessage;
  if (setjmp(r.Errors.Back) != 0) {
    jpeg_destroy_decompress(&r.Info);
    return false;
  }
  jpeg_create_decompress(&r.Info);
  jpeg_mem_src(&r.Info, data, static_cast<unsigned long>(size));
  bool ok = jpeg_read_header(&r.Info, TRUE) == JPEG_HEADER_OK && !r.Errors.Warned;
  jpeg_decompress_struct& info = r.Info;
  if (ok) {
    if (info.jpeg_color_space == JCS_YCbCr && info.num_components == 3) {
      planes->Count = 3;
    } else if (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1) {
      planes->Count = 1;
    }
    ok = planes->Count > 0;
  }
  if (ok) {
    info.raw_data_out = TRUE;
    info.out_color_space = info.jpeg_color_space;
    info.scale_num = 1;
    info.scale_denom = 1u << lowres;
    jpeg_calc_output_dimensions(&info);
    planes->Format = planes->Count == 3 ? YuvFormatOf(info) : AV_PIX_FMT_GRAY8;
    ok = planes->Format != AV_PIX_FMT_NONE;
  }
  JSAMPROW* tables[3] = {nullptr, nullptr, nullptr};
  if (ok) {
    planes->Width = static_cast<int>(info.output_width);
    planes->Height = static_cast<int>(info.output_height);
    // One row of blocks of each plane, whole blocks across; the stride
    // rounded up for readers that overrun a row.
    try {
      for (int i = 0; i < planes->Count; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        const int width = static_cast<int>(c.width_in_blocks) * c.DCT_scaled_size;
        planes->Stride[i] = (width + 64 + 63) / 64 * 64;
        const std::size_t rows = static_cast<std::size_t>(c.v_samp_factor) * c.DCT_scaled_size;
        planes->Plane[i].assign(rows * static_cast<std::size_t>(planes->Stride[i]), 0);
        rowTables[i].resize(rows);
        for (std::size_t y = 0; y < rows; ++y) {
          rowTables[i][y] = planes->Plane[i].data() + y * static_cast<std::size_t>(planes->Stride[i]);
        }
        tables[i] = rowTables[i].data();
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  ok = ok && begin() && ReadRows(r, planes, tables, band);
  jpeg_destroy_decompress(&info);
  if (!ok) *planes = JpegPlanes{};
  return ok;
}
