#include "show/ShowRecords.h"

LoadedImage TheLoadedImage;
ShowState TheShowState;
FrameTable TheFrameTable;
FrameBuffers TheFrameBuffers;
EntryObjects TheEntryObjects;
ShowRun TheShowRun;
ScreenSize TheScreenSize;

void ResetShowRecords() {
  TheLoadedImage = LoadedImage{};
  TheShowState = ShowState{};
  TheFrameTable = FrameTable{};
  TheFrameBuffers = FrameBuffers{};
  TheEntryObjects = EntryObjects{};
  TheShowRun = ShowRun{};
  TheScreenSize = ScreenSize{};
}
