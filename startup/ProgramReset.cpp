#include "startup/ProgramReset.h"

#include "maker/MakerState.h"
#include "movie/MovieState.h"
#include "render/Random.h"
#include "saver/SaverState.h"
#include "saver/SlideShowWindow.h"
#include "saverfile/ProgramRecords.h"
#include "session/SessionRecords.h"
#include "show/PhotoPrefetch.h"

void ResetProgramRecords() {
  // A decode still running for the run before is waited for first: it
  // would hand its photo to the next request.
  StopPhotoPrefetch();
  SetPrefetchDecoder(nullptr);
  ResetSaverFileRecords();
  ResetSessionRecords();
  ResetShowSession(ProgramShowSession());
  ResetMovieRecords();
  ResetSaverRecords();
  ResetMakerState();
  ResetRandom();
}
