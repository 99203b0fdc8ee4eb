// glimmer-frames IMAGE.BMP OUTDIR [--effects LIST] [--background R,G,B] [--seed N]
//
// Computes frames 2 to 9 of the chosen effects of a bitmap with the
// show's own loader and effect machinery, without a window, and writes
// each frame buffer as OUTDIR/EFFECT-F.bmp: a 14-byte file header and the
// buffer exactly as computed (information header, colour table, pixels).
// Messages go to out and err; the result is the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int RunGlimmerFrames(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
