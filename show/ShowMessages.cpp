/*
 * Turns the loaded image's flags and colour counts into lines of text, then draws them. Each
 * condition is tested on its own, so one image can give several lines; when none holds, the list
 * is empty and no text is drawn.
 */
#include "show/ShowMessages.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "show/ShowSession.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"

std::vector<ShowMessageLine> ShowMessageLines(const LoadedImage& image) {
  std::vector<ShowMessageLine> lines;
  if (image.TooLarge) {
    lines.push_back({10, " Bitmap is too large.  Height multiplied by width can not exceed 200,000"});
  }
  if (image.NotFound) {
    std::string text = " Can not find: " + TheShowSettings.ImagePath + "!";
    // The cut applies to the whole line, prefix included, so a long path loses its end and the
    // closing "!".
    if (text.size() > MAX_ENTRY_TEXT) text.resize(MAX_ENTRY_TEXT);
    lines.push_back({10, text});
  }
  if (image.ColourCount == 2) {
    lines.push_back({30, " Image is a black-&-white bitmap.  Convert to a 16- or 256-color bitmap..."});
  }
  // Here 3 marks a compressed bitmap and is not a number of colours.
  if (image.ColourCount == 3) {
    lines.push_back({30, " Image is a compressed bitmap.  For spin effect, try converting to 24-bit, then back to this type..."});
  }
  if (image.BitCount == 24 && !image.TrueColourDisplay) {
    lines.push_back({30, " Image is a 16-million-color (24-bit) bitmap.  Convert to a 16- or 256-color bitmap for best results..."});
  }
  return lines;
}

void DrawMessages(const LoadedImage& image, HDC dc) {
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (const ShowMessageLine& line : ShowMessageLines(image)) {
    TextOut(dc, 0, line.Y, line.Text.c_str(), static_cast<int>(line.Text.size()));
  }
}
