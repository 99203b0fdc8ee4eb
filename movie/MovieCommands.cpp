/*
 * Drives one movie at a time through MCI. OpenMovie stores the device id in TheMovieState and the
 * other commands send to that id, so it has to succeed before they are of use. StopMovie ends the
 * entry by closing the device and deleting the frame.
 */
#include "movie/MovieCommands.h"

#include "movie/MovieFrame.h"
#include "movie/MovieState.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Window.h"

namespace {

constexpr DWORD OPEN_FLAGS = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT;
// Stops the build if a flag constant changes value.
static_assert(OPEN_FLAGS == 0x32200);
constexpr DWORD WHERE_FLAGS = MCI_WAIT | MCI_ANIM_WHERE_SOURCE;
static_assert(WHERE_FLAGS == 0x20002);
constexpr std::size_t ERROR_TEXT_SIZE = 100;

DWORD_PTR Parms(void* block) { return reinterpret_cast<DWORD_PTR>(block); }

}  // namespace

MCIERROR OpenMovie(HWND parent, const std::string& file) {
  MCI_ANIM_OPEN_PARMS parms;
  parms.lpstrDeviceType = "avivideo";
  parms.lpstrElementName = file.c_str();
  parms.dwStyle = WS_CHILD | WS_VISIBLE;
  parms.hWndParent = parent;
  // Sent to device 0 because no id exists yet; the open command returns it in wDeviceID. On
  // failure TheMovieState is left untouched.
  const MCIERROR result = mciSendCommand(0, MCI_OPEN, OPEN_FLAGS, Parms(&parms));
  if (result != 0) {
    ShowMciError(result);
    return result;
  }
  TheMovieState.MovieDevice = parms.wDeviceID;
  TheMovieState.DeviceOpened = true;
  return 0;
}

bool QueryMovieRect() {
  MCI_ANIM_RECT_PARMS parms;
  // MCI_WAIT holds the call until the rectangle is filled in, so it can be copied straight after.
  const MCIERROR result = mciSendCommand(TheMovieState.MovieDevice, MCI_WHERE, WHERE_FLAGS, Parms(&parms));
  if (result != 0) {
    ShowMciError(result);
    return false;
  }
  TheMovieState.MovieSourceRect = parms.rc;
  return true;
}

void RewindMovie() {
  MCI_SEEK_PARMS parms;
  const MCIERROR result = mciSendCommand(TheMovieState.MovieDevice, MCI_SEEK, MCI_SEEK_TO_START, Parms(&parms));
  if (result != 0) ShowMciError(result);
}

void PlayMovie(HWND notify) {
  MCI_PLAY_PARMS parms;
  parms.dwCallback = HandleNumber(notify);
  // MCI_NOTIFY without MCI_WAIT returns while the movie is still playing.
  const MCIERROR result = mciSendCommand(TheMovieState.MovieDevice, MCI_PLAY, MCI_NOTIFY, Parms(&parms));
  if (result != 0) ShowMciError(result);
}

void CloseMovie() { mciSendCommand(TheMovieState.MovieDevice, MCI_CLOSE, 0, 0); }

void ShowMciError(MCIERROR result) {
  // Zeroed first, so a code without a known text gives an empty message instead of stray bytes.
  char text[ERROR_TEXT_SIZE] = {};
  mciGetErrorString(result, text, sizeof text);
  MessageBox(nullptr, text, "", MB_OK);
}

void StopMovie() {
  MovieState& state = TheMovieState;
  if (state.Frame != nullptr) ShowWindow(state.FrameWindow, SW_HIDE);
  CloseMovie();
  if (state.Frame != nullptr) {
    state.Frame->Destroy();
    delete state.Frame;
    // Nulled so that a second StopMovie skips the deleted frame and only sends the close again.
    state.Frame = nullptr;
    state.FrameWindow = nullptr;
  }
}
