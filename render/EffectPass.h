// One frame of the effect cycles: the quarter pass over the positions
// (x, y), x from 1 to HalfWidth + 1 and y from 1 to HalfHeight + 1, one
// row of it at a time, so that the show can yield between rows.
#pragma once

#include "render/EffectGeometry.h"
#include "render/EffectPixels.h"
#include "render/EffectRows.h"

#include <cstdint>
#include <optional>

class EffectPass {
 public:
  // Frame f (2 to 9) of the picture laid out as layout, whose pixel data
  // is imageBits. imageBits must outlive the pass.
  EffectPass(const PixelLayout& layout, const std::uint8_t* imageBits, int frame);

  // Rows of the pass: HalfHeight + 1, or 0 when the picture has no pixel
  // or exceeds the show's pixel limit (its frames are never computed).
  std::int32_t Rows() const { return rows_; }
  const FrameGeometry& Geometry() const { return geometry_; }

  // Applies effect's pixel rule at every position of pass row y into
  // frame, the pixel area of that effect's buffer (PixelBytes long).
  void ComputeRow(int effect, std::int32_t y, std::uint8_t* frame);

 private:
  PixelLayout layout_;
  const std::uint8_t* bits_;
  int frame_;
  FrameGeometry geometry_;
  std::int32_t rows_ = 0;
  // Rows at a time when the whole picture was read and has pixels to
  // write; otherwise position by position, which skips what was not read.
  std::optional<RowPlan> plan_;
};

// Computes frame f of effect into frame in one go (tools and tests).
void ComputeWholeFrame(const PixelLayout& layout, const std::uint8_t* imageBits, int effect, int frame,
                       std::uint8_t* framePixels);
