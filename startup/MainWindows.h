// The two kinds of main window a pass can have. The saver and the maker
// register their window types here when the program is put together, so
// the start-up knows them only by what they make.
#pragma once

#include "platform/owl/TWindow.h"

#include <functional>

struct MainWindowMakers {
  // The full-screen saver window (run as saver, and the test runs).
  std::function<TWindow*()> MakeSaverWindow;
  // The configuration dialog: "ConfigDialog" for the maker, the password
  // options only (madeSaver true) for a made saver.
  std::function<TWindow*(bool madeSaver)> MakeSetupDialog;
};

void SetMainWindowMakers(MainWindowMakers makers);
const MainWindowMakers& GetMainWindowMakers();
