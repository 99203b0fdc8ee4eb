// The effect frames of a bitmap that was read whole, computed a row of the
// quarter pass at a time. Each pass row y writes two whole destination
// rows, y and its mirror, and each of their pixels takes the value that
// the pixel rules leave there last (the later position of the row, and
// within a position the later of its copies); so the frames are byte for
// byte those of EffectRules, made with row copies, column maps and masks
// instead of four pixel copies per position and effect.
#pragma once

#include "render/EffectRules.h"
#include "render/LineGather.h"

#include <cstdint>
#include <vector>

class RowPlan {
 public:
  // input.Layout must be Usable() and Complete().
  explicit RowPlan(const FrameInput& input);

  // What ApplyPixelRule does at every position x of pass row y, in order.
  void ComputeRow(int effect, std::int32_t y, std::uint8_t* frame);

 private:
  const std::uint8_t* SourceLine(std::int64_t row) const;
  std::uint8_t* FrameLine(std::uint8_t* frame, std::int32_t row) const;
  void CopyLine(std::uint8_t* to, const std::uint8_t* from) const;
  void FillLine(std::uint8_t* to) const;
  // map[i]: the source column of column i + 1, 0 for background; gather:
  // the same map for whole bytes (1 and 3 bytes a pixel).
  void GatherLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::int32_t>& map,
                  const LineGather& gather) const;
  // The byte plans, made when an effect first needs them.
  void PlanMapGathers();
  void PlanFadeGather();
  // The gathered lower line (unless !lower) and upper line of a pass row.
  void GatherLines(bool lower, std::uint8_t* lowerLine, const std::uint8_t* lowerSource, std::uint8_t* upperLine,
                   const std::uint8_t* upperSource) const;
  // The bytes of a line that a pixel map gives: perPixel[i] names the
  // source byte of column i + 1's first byte (negative: background), and
  // each further byte of the pixel lies step bytes on.
  LineGather PixelGather(const std::vector<std::int32_t>& perPixel, std::int32_t step, std::size_t readable) const;
  // keep: per byte of the line, 0xFF where from's pixel stays and 0 where
  // the background goes (half-bytes for 4 bits).
  void MaskLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::uint8_t>& keep) const;
  // A stretch of a line's bytes: all from the picture, or all background.
  struct Run {
    std::size_t Start = 0;
    std::size_t Bytes = 0;
    bool Image = false;
  };
  void RunLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<Run>& runs) const;
  void CopyOrFill(std::uint8_t* to, std::int64_t sourceRow) const;
  // Sets keep from out(i): 1 when column i + 1 is background, else 0.
  template <class Out>
  void MakeKeep(std::vector<std::uint8_t>& keep, Out out) const;

  PixelLayout layout_;
  const std::uint8_t* bits_;
  FrameGeometry geometry_;
  int frame_;
  // Bytes of a line's whole pixels; an odd width at 4 bits has a last
  // half-byte after them, whose low half is no pixel and is never written.
  std::size_t lineBytes_ = 0;
  bool halfTail_ = false;
  std::vector<std::uint8_t> backLine_;  // a line of background
  // Per column (index column - 1): the position of the pass row that
  // writes it last.
  std::vector<std::int32_t> winner_;
  // The source columns of Twirl and Invert, 0 for background. They differ
  // only in the middle column of an odd width, which one position writes
  // twice: lower rows keep its mirrored copy, upper rows (and the middle
  // row of an odd height) its direct one, each the later copy there.
  std::vector<std::int32_t> lowerMap_;
  std::vector<std::int32_t> upperMap_;
  bool sameMaps_ = false;  // an even width: one map for both halves
  bool mapsPlanned_ = false;
  bool fadePlanned_ = false;
  bool fadeAll_ = false;  // every pixel of the fade frame is background
  LineGather lowerGather_;  // made only when the maps differ
  LineGather upperGather_;
  std::vector<std::uint8_t> wipeKeep_;  // 4 bits
  std::vector<Run> wipeRuns_;           // whole bytes
  std::vector<std::uint8_t> fadeKeep_;   // FadeOut's mask in the current pass row (4 bits)
  // FadeOut's draws for the positions of the pass, row after row: 0xFF
  // where the pixels stay, 0 where the background goes (index 1: the
  // first position of the first row).
  std::vector<std::uint8_t> fadeDraws_;
  LineGather fadeGather_;  // fadeDraws_ to the mask of a line (whole bytes)
};
