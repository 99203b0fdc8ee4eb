// The movie machinery's program-wide state: the device last opened, the
// open movie's rectangle, the zoom the AVI driver is set to, the WIN.INI
// settings done once a run, the temporary files of stored movies, and the
// movie frame while a movie entry is shown. A fresh record is the start
// value, which ResetMovieRecords gives.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/mmsystem/Mci.h"
#include "saverfile/ImageList.h"

#include <array>
#include <cstdint>
#include <string>

class MovieFrame;

struct MovieState {
  // The identifier of the last successful open; kept after the close.
  MCIDEVICEID MovieDevice = 0;
  bool DeviceOpened = false;
  RECT MovieSourceRect;
  std::int16_t ZoomFactor = 1;
  bool MciAviSettingsDone = false;
  // The temporary file holding each list position's stored movie,
  // positions 1 to MAX_IMAGES; [0] is unused.
  std::array<std::string, MAX_IMAGES + 1> TempMovieNames;
  MovieFrame* Frame = nullptr;
  HWND FrameWindow = nullptr;
};

extern MovieState TheMovieState;

void ResetMovieRecords();
