/*
 * Holds the single program-wide instances of the show's shared state.
 */
#include "render/ShowRecords.h"

LoadedImage TheLoadedImage;
ShowState TheShowState;
FrameTable TheFrameTable;
EntryObjects TheEntryObjects;
std::int16_t ElapsedSeconds = 0;
