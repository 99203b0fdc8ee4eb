// CreateDIBitmap and SetDIBits on a DIB from the input: byte 0 chooses the
// colour-table usage, bytes 1-2 (little-endian) the size of the header and
// colour table, and the rest are the pixel bits. Each part lies in a
// buffer of exactly its size, so a read past it is caught.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Objects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int runs = 0;
  if (++runs % 1000 == 0) ResetGdi();
  if (size < 3) return 0;
  const UINT usage = (data[0] & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
  const std::size_t infoSize = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  if (infoSize == 0) return 0;
  const std::vector<std::uint8_t> info(data + 3, data + 3 + infoSize);
  const std::vector<std::uint8_t> bits(data + 3 + infoSize, data + size);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
  const void* bitsData = bits.empty() ? nullptr : bits.data();
  HBITMAP bitmap = CreateDIBitmap(nullptr, header, CBM_INIT, bitsData, bitmapInfo, usage, info.size(), bits.size());
  if (bitmap == nullptr) return 0;
  // The same DIB again over the bitmap, from a scan line the input picks.
  const UINT startScan = data[0] >> 1;
  SetDIBits(nullptr, bitmap, startScan, 0xFFFF, bitsData, bitmapInfo, usage, info.size(), bits.size());
  DeleteObject(bitmap);
  return 0;
}
