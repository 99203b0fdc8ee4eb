// The saver screen: the one descendant of ScreenSaverWindow. It owns the
// show's timers (1: the step, 3: the grace after the password prompt,
// 4: the entry's seconds), starts and ends each entry, keeps the image
// palette realised, moves a movie entry on when its play ends, and ends
// the saver on a request, after the password when the saver is protected.
// In a host's window it starts the show again from its first entry when
// the host asks.
#pragma once

#include "saver/ScreenSaverWindow.h"
#include "show/ShowSession.h"

// Posted to the saver window in a host's window when the host asks for the
// show afresh (xsecurelock's SIGUSR1 as its password dialog closes).
constexpr UINT WM_RESTARTSHOW = WM_REQUESTEND + 1;

// The program's one show session, the one every saver window shows.
ShowSession& ProgramShowSession();

class SlideShowWindow : public ScreenSaverWindow {
 public:
  SlideShowWindow(TWindow* parent, const char* title);
  ~SlideShowWindow() override;

  const char* GetClassName() override;
  void GetWindowClass(WNDCLASS& windowClass) override;
  void SetupWindow() override;
  bool CanClose() override;
  void Paint(HDC dc, PAINTSTRUCT& paint) override;

  void StepShow();
  void ComputeEffectFrame();
  void StartEffect(int effect);
  void StartEntry();
  void EndEntry();
  void DrawMessages();

 private:
  void WMRequestEnd(TMessage& msg);
  void WMActivateApp(TMessage& msg);
  void WMDisplayChange(TMessage& msg);
  void WMRestartShow(TMessage& msg);
  void WMTimer(TMessage& msg);
  void WMPaletteChanged(TMessage& msg);
  void WMQueryNewPalette(TMessage& msg);
  void MMMciNotify(TMessage& msg);
  void EndSaver();
  // The shown entry ends and the list's next one starts.
  void NextEntry();

  ShowSession& show_;
  bool inputGrabbed_ = false;
  // Counts the restarts of a host's resizes, which can come while an
  // effect frame's computation yields.
  unsigned entryRestarts_ = 0;
};
