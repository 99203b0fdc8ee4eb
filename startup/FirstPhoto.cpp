/*
 * Parses entry 1 of the list over the caller's settings and pairs its photo source with a target
 * for the screen size, or gives nothing.
 */
#include "startup/FirstPhoto.h"

#include "saverfile/ParseEntry.h"

std::optional<PhotoRequest> FirstPhotoRequest(const ListMedia& media, const ShowSettings& before, int screenWidth,
                                              int screenHeight) {
  if (!media.Photos || media.List.Count < 1) return std::nullopt;
  ShowSettings show = ParseEntry(media.List, 1, before);
  // An entry without an image path counts as the built-in picture, whatever before held.
  show.UseBuiltInImage = show.ImagePath.empty();
  if (show.IsMovie || show.UseBuiltInImage) return std::nullopt;
  const ImageSource source = ChooseImageSource(show, media.List, NextEntryIndex(media.List, 1), media.Program);
  return PhotoRequest{source, PhotoTargetOf(show, screenWidth, screenHeight)};
}
