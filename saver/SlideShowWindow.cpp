#include "saver/SlideShowWindow.h"

#include "movie/MovieCommands.h"
#include "movie/MovieEntry.h"
#include "movie/MovieState.h"
#include "movie/StoredMovie.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Instance.h"
#include "platform/kernel/ProgramEnd.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Cursor.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "session/PasswordState.h"
#include "session/Session.h"
#include "show/BitmapLoader.h"
#include "show/EffectFrames.h"
#include "show/PhotoPrefetch.h"
#include "show/ShowMessages.h"
#include "show/ShowSession.h"
#include "show/ShowTimers.h"
#include "show/SlideShowStep.h"
#include "saver/PasswordPrompt.h"
#include "saver/SaverState.h"
#include "saverfile/ImageList.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"


namespace {

constexpr UINT GRACE_MS = 100;

}  // namespace

ShowSession& ProgramShowSession() {
  static ShowSession session;
  return session;
}

SlideShowWindow::SlideShowWindow(TWindow* parent, const char* title)
    : ScreenSaverWindow(parent, title), show_(ProgramShowSession()) {
  // A second saver never shows: the first one is still on the screen. A
  // host runs a saver for each monitor and one for its preview, each in a
  // window of its own, so there a saver always shows.
  if (!TheStartupValues.HostMode && GetPrevInstance() != nullptr) EndProgram(0);
  InputEnds = !TheStartupValues.HostMode;
  BackgroundStockObject = NULL_BRUSH;
  show_.Image.ImagePalette = nullptr;
  OnMessage(WM_REQUESTEND, &SlideShowWindow::WMRequestEnd);
  OnMessage(WM_ACTIVATEAPP, &SlideShowWindow::WMActivateApp);
  OnMessage(WM_TIMER, &SlideShowWindow::WMTimer);
  OnMessage(WM_DISPLAYCHANGE, &SlideShowWindow::WMDisplayChange);
  OnMessage(WM_RESTARTSHOW, &SlideShowWindow::WMRestartShow);
  OnMessage(WM_PALETTECHANGED, &SlideShowWindow::WMPaletteChanged);
  OnMessage(WM_QUERYNEWPALETTE, &SlideShowWindow::WMQueryNewPalette);
  OnMessage(MM_MCINOTIFY, &SlideShowWindow::MMMciNotify);
}

SlideShowWindow::~SlideShowWindow() {
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  EndEntry();
  // A saver closed some other way than by an end request still has its
  // movie: the device goes before its file does.
  if (TheMovieState.Frame != nullptr) StopMovie();
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DeleteTempMovies();
  if (inputGrabbed_) GrabScreenInput(FALSE);
  if (TheStartupValues.HostMode) PostOnResetSignal(nullptr, 0);
  ThePasswordState.PasswordPromptActive = false;
  TheSaverState.CloseApproved = false;
}

const char* SlideShowWindow::GetClassName() { return "WindowScreenSaverClass"; }

void SlideShowWindow::GetWindowClass(WNDCLASS& windowClass) {
  ScreenSaverWindow::GetWindowClass(windowClass);
  windowClass.hbrBackground = show_.Image.BackgroundBrush;
  windowClass.hCursor = LoadCursor(nullptr, "cursor_1");
}

void SlideShowWindow::SetupWindow() {
  ScreenSaverWindow::SetupWindow();
  // A saver that asks for a password keeps the keyboard and the pointer,
  // so the prompt cannot be gone round by switching to another window. In
  // host mode the host's locker asks instead.
  inputGrabbed_ = !ThePasswordState.SaverPassword.empty() && !TheStartupValues.HostMode;
  if (inputGrabbed_) GrabScreenInput(TRUE);
  // A host may ask for the show afresh: xsecurelock does as its password
  // dialog closes. Elsewhere the request is let go.
  if (TheStartupValues.HostMode) PostOnResetSignal(HWindow, WM_RESTARTSHOW);
  StartEntry();
  CmdShow = SW_SHOW;
}

bool SlideShowWindow::CanClose() {
  return ThePasswordState.SaverPassword.empty() || TheSaverState.CloseApproved;
}

void SlideShowWindow::Paint(HDC dc, PAINTSTRUCT& paint) {
  if (!show_.Run.ShowEnding && show_.Objects.WindowDC && show_.Image.BackgroundBrush) ClearScreen(show_);
  ScreenSaverWindow::Paint(dc, paint);
}

void SlideShowWindow::StepShow() { ::StepShow(show_, HWindow); }
void SlideShowWindow::ComputeEffectFrame() { ::ComputeEffectFrame(show_, HWindow); }
void SlideShowWindow::StartEffect(int effect) { ::StartEffect(show_, HWindow, effect); }
void SlideShowWindow::DrawMessages() { ::DrawMessages(show_.Image, show_.Objects.WindowDC); }

void SlideShowWindow::StartEntry() {
  if (TheShowSettings.IsMovie) {
    StartMovieEntry(show_, *this);
  } else {
    StartImageEntry(show_, HWindow);
  }
  // The next entry's photo decodes while this one shows.
  PrefetchNextEntryPhoto();
}

void SlideShowWindow::EndEntry() { EndShownEntry(show_, HWindow, TheShowSettings.IsMovie); }

void SlideShowWindow::EndSaver() {
  show_.Run.ShowEnding = true;
  if (TheShowSettings.IsMovie) {
    StopMovie();
    if (show_.Objects.WindowDC && show_.Image.BackgroundBrush) ClearScreen(show_);
  }
  PostMessage(HWindow, WM_CLOSE, 0, 0);
}

void SlideShowWindow::WMRequestEnd(TMessage&) {
  PasswordState& password = ThePasswordState;
  if (password.PasswordPromptActive) return;
  if (GetPrivateProfileInt(TheStartupValues.SaverSection.c_str(), "PWProtected", 0, "CONTROL.INI") == 0) {
    EndSaver();
    return;
  }
  password.PasswordPromptActive = true;
  const bool correct = RunPasswordPrompt(HWindow);
  // Input in the moment after the prompt closes is ignored.
  SetTimer(HWindow, GRACE_TIMER, GRACE_MS, nullptr);
  if (correct) {
    TheSaverState.CloseApproved = true;
    EndSaver();
  }
}

void SlideShowWindow::WMActivateApp(TMessage& msg) {
  DefWndProc(msg);
  if (msg.WParam == 0 && show_.Objects.WindowDC && show_.Image.BackgroundBrush) ClearScreen(show_);
}

// A host's window changed its size: the window covers the new screen,
// and the entry starts again on it, since its background and cell were
// made for the old one.
void SlideShowWindow::WMDisplayChange(TMessage&) {
  CoverScreen();
  if (show_.Run.ShowEnding) return;
  if (TheShowSettings.IsMovie && TheMovieState.Frame != nullptr) StopMovie();
  EndEntry();
  StartEntry();
  ++entryRestarts_;
}

// The show starts again from the list's first entry, as when the saver
// started: the shown entry ends as its seconds would end it.
void SlideShowWindow::WMRestartShow(TMessage&) {
  if (show_.Run.ShowEnding) return;
  if (TheShowSettings.IsMovie && TheMovieState.Frame != nullptr) StopMovie();
  if (show_.Objects.WindowDC && show_.Image.BackgroundBrush) ClearScreen(show_);
  EndEntry();
  if (TheImageList.Count > 0 && !TheSession.SingleEntryTest) {
    TheImageList.Current = 1;
    ParseCurrentEntry();
  }
  StartEntry();
}

void SlideShowWindow::WMTimer(TMessage& msg) {
  ShowState& show = show_.State;
  switch (msg.WParam) {
    case SHOW_TIMER:
      if (show.EffectToStart > 0) {
        StartEffect(show.EffectToStart);
      } else if (show.ComputingEffect > 0) {
        const unsigned restarts = entryRestarts_;
        ComputeEffectFrame();
        // Restarted while the frame was computed: the new start has no
        // frames to step yet, and its own tick comes in a moment.
        if (entryRestarts_ != restarts) break;
      }
      if (ThePasswordState.PasswordPromptActive && GetActiveWindow() != ThePasswordState.PromptWindow) {
        BringWindowToTop(HWindow);
        if (show_.Objects.WindowDC && show_.Image.BackgroundBrush) ClearScreen(show_);
        BringWindowToTop(ThePasswordState.PromptWindow);
      }
      StepShow();
      break;
    case GRACE_TIMER:
      ThePasswordState.PasswordPromptActive = false;
      KillTimer(HWindow, GRACE_TIMER);
      break;
    case SECONDS_TIMER:
      ++show_.Run.ElapsedSeconds;
      if (show_.Run.ElapsedSeconds > TheShowSettings.Seconds && !TheShowSettings.IsMovie) NextEntry();
      break;
    default:
      break;
  }
}

void SlideShowWindow::MMMciNotify(TMessage&) {
  if (MoviePlayEnded(show_, HWindow)) NextEntry();
}

void SlideShowWindow::NextEntry() {
  ClearScreen(show_);
  EndEntry();
  ParseCurrentEntry();
  StartEntry();
}

void SlideShowWindow::WMPaletteChanged(TMessage& msg) {
  if (reinterpret_cast<HWND>(msg.WParam) != HWindow && show_.Objects.WindowDC) {
    RealizeImagePalette(show_.Image, show_.Objects.WindowDC);
  }
  DefWndProc(msg);
}

void SlideShowWindow::WMQueryNewPalette(TMessage& msg) {
  if (show_.Objects.WindowDC) {
    RealizeImagePalette(show_.Image, show_.Objects.WindowDC);
    InvalidateRect(HWindow, nullptr, TRUE);
    UpdateWindow(HWindow);
  }
  DefWndProc(msg);
}
