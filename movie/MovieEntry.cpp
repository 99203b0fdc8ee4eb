#include "movie/MovieEntry.h"

#include "movie/MovieCommands.h"
#include "movie/MovieFrame.h"
#include "movie/MovieState.h"
#include "movie/StoredMovie.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "session/Session.h"
#include "show/BitmapLoader.h"
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

namespace {

// Once a run: the AVI driver is told to play in a window, and its zoom
// setting is read. The earlier "DefaultVideo" is not kept.
void ApplyMciAviSettings() {
  MovieState& state = TheMovieState;
  if (state.MciAviSettingsDone) return;
  WritePrivateProfileString("MCIAVI", "DefaultVideo", "WIndow", "WIN.INI");
  state.ZoomFactor = GetPrivateProfileInt("MCIAVI", "ZoomBy2", 0, "WIN.INI") == 1 ? 2 : 1;
  state.MciAviSettingsDone = true;
}

// The frame's size when the device cannot give the movie's rectangle: the
// size its playback window (the frame's child with the device's id) has.
RECT PlaybackWindowSize() {
  RECT size;
  HWND playback = GetDlgItem(TheMovieState.FrameWindow, TheMovieState.MovieDevice);
  if (playback != nullptr) GetClientRect(playback, &size);
  return size;
}

}  // namespace

void StartMovieEntry(ShowSession& session, TWindow& saver) {
  MovieState& state = TheMovieState;
  EntryObjects& objects = session.Objects;
  const ShowSettings& show = TheShowSettings;

  CreateBackgroundBrush(session.Image);
  CmdShow = SW_SHOW;
  objects.WindowDC = GetWindowDC(saver.HWindow);
  GetClientRect(saver.HWindow, &session.State.ScreenRect);
  // The movie plays on its entry's colour: without this, what the entry
  // before it left (a picture's background) would stay round the frame.
  ClearScreen(session);
  ApplyMciAviSettings();
  CloseMovie();

  // A frame left by a movie that never opened goes first: there is one
  // frame at most.
  if (state.Frame != nullptr) StopMovie();
  state.Frame = new MovieFrame(&saver, session);
  state.Frame->Create();
  state.FrameWindow = state.Frame->HWindow;

  if (show.Location > 0) ExtractStoredMovie();
  if (OpenMovie(state.FrameWindow, show.ImagePath) != 0) return;

  int width = 0;
  int height = 0;
  if (QueryMovieRect()) {
    const RECT& source = state.MovieSourceRect;
    width = (source.right - source.left) * state.ZoomFactor;
    height = (source.bottom - source.top) * state.ZoomFactor;
  } else {
    const RECT size = PlaybackWindowSize();
    width = size.right;
    height = size.bottom;
  }
  const int screenWidth = GetDeviceCaps(objects.WindowDC, HORZRES);
  const int screenHeight = GetDeviceCaps(objects.WindowDC, VERTRES);
  MoveWindow(state.FrameWindow, screenWidth / 2 - width / 2, screenHeight / 2 - height / 2, width, height, TRUE);
  ShowWindow(state.FrameWindow, SW_SHOW);

  // Unlike an image's, a movie's count starts in a list of one entry too:
  // once its seconds have passed, the entry ends at the end of a play and
  // the same movie is opened afresh.
  if (show.Seconds > 0 && !TheSession.SingleEntryTest) StartSecondsTimer(session, saver.HWindow);
  PlayMovie(saver.HWindow);
}

bool MoviePlayEnded(const ShowSession& session, HWND saver) {
  if (session.Run.ShowEnding) return false;
  const ShowSettings& show = TheShowSettings;
  if (TheSession.SingleEntryTest || (show.Seconds > 0 && session.Run.ElapsedSeconds < show.Seconds)) {
    RewindMovie();
    PlayMovie(saver);
    return false;
  }
  StopMovie();
  return true;
}
