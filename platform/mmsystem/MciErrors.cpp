// The texts of MCI results, written for the person in front of the
// screen: each fits the 100-character buffer callers give.
#include "platform/mmsystem/Mci.h"

#include <algorithm>
#include <cstring>

namespace {

// One result number and its text. The texts are literals, so a pointer to one stays valid for the
// whole run.
struct ErrorText {
  MCIERROR Error;
  const char* Text;
};

// Searched from front to back by number, so the order of the entries does not matter. Success has
// an entry too.
constexpr ErrorText TEXTS[] = {
    {0, "The command was carried out."},
    {MCIERR_INVALID_DEVICE_ID, "The movie device is not open."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The movie device does not know this command."},
    {MCIERR_INVALID_DEVICE_NAME, "The device type is not known: movies play on the \"avivideo\" device."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory to play the movie."},
    {MCIERR_MISSING_PARAMETER, "The command lacks a parameter it needs."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The movie device cannot carry out this command with these flags."},
    {MCIERR_FILE_NOT_FOUND, "The movie file cannot be found. Check its path and name."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The command's flags cannot be used together."},
    {MCIERR_INVALID_FILE, "The file is not a movie: it is not an AVI file."},
    {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameter block."},
    {MCIERR_FILENAME_REQUIRED, "The movie device needs the name of a movie file."},
    {MCIERR_AVI_NO_DECOMPRESSOR, "The movie is compressed in a format that cannot be played."},
    {MCIERR_AVI_DAMAGED, "The movie file is damaged or incomplete."},
    {MCIERR_AVI_NO_WINDOW, "The movie's playback window cannot be made."},
    {MCIERR_AVI_TOO_LARGE, "The movie's pictures are too large to play."},
};

}  // namespace

BOOL mciGetErrorString(MCIERROR error, char* buffer, UINT length) {
  const char* text = nullptr;
  for (const ErrorText& entry : TEXTS) {
    if (entry.Error == error) text = entry.Text;
  }
  // With no room to write, the answer only tells whether the number is known. Leaving here also
  // keeps length - 1 below from wrapping round at zero.
  if (buffer == nullptr || length == 0) return text != nullptr ? TRUE : FALSE;
  // With a length of 10, "The command was carried out." becomes "The comma": nine characters and
  // the closing zero. An unknown number gives n = 0, so the null text is never read.
  const std::size_t n = text ? std::min<std::size_t>(std::strlen(text), length - 1) : 0;
  if (n > 0) std::memcpy(buffer, text, n);
  buffer[n] = 0;
  return text != nullptr ? TRUE : FALSE;
}
