/*
 * Runs one effect frame row by row, through a RowPlan when the picture is complete and has pixels
 * to write, else through ApplyPixelRule.
 */
#include "render/EffectPass.h"

EffectPass::EffectPass(const PixelLayout& layout, const std::uint8_t* imageBits, int frame)
    : layout_(layout), bits_(imageBits), frame_(frame),
      geometry_(ComputeFrameGeometry(frame, layout.Width, layout.Height)) {
  // rows_ stays 0 here, so ComputeRow returns at once for any y.
  if (!layout_.Usable()) return;
  rows_ = geometry_.HalfHeight + 1;
  if (!layout_.NoPixels && layout_.Complete()) plan_.emplace(FrameInput{layout_, bits_, geometry_, frame_});
}

void EffectPass::ComputeRow(int effect, std::int32_t y, std::uint8_t* frame) {
  if (y < 1 || y > rows_) return;
  if (plan_) {
    plan_->ComputeRow(effect, y, frame);
    return;
  }
  const FrameInput input{layout_, bits_, geometry_, frame_};
  for (std::int32_t x = 1; x <= geometry_.HalfWidth + 1; ++x) ApplyPixelRule(effect, input, frame, x, y);
}

void ComputeWholeFrame(const PixelLayout& layout, const std::uint8_t* imageBits, int effect, int frame,
                       std::uint8_t* framePixels) {
  EffectPass pass(layout, imageBits, frame);
  // Ascending order matters: with height 4, pass row 3 writes picture rows 3 and 2 over those of
  // pass row 2.
  for (std::int32_t y = 1; y <= pass.Rows(); ++y) pass.ComputeRow(effect, y, framePixels);
}
