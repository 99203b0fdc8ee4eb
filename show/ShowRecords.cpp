/*
 * Holds the show's records as globals and resets them by assignment, which overwrites the GDI
 * handles in them without releasing them.
 */
#include "show/ShowRecords.h"

#include "show/PhotoPrefetch.h"

LoadedImage TheLoadedImage;
ShowState TheShowState;
FrameTable TheFrameTable;
FrameBuffers TheFrameBuffers;
EntryObjects TheEntryObjects;
ShowRun TheShowRun;

void ResetShowRecords() {
  ForgetPrefetchedPhoto();
  TheLoadedImage = LoadedImage{};
  TheShowState = ShowState{};
  TheFrameTable = FrameTable{};
  TheFrameBuffers = FrameBuffers{};
  TheEntryObjects = EntryObjects{};
  TheShowRun = ShowRun{};
}
