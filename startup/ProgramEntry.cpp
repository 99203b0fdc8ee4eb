#include "startup/ProgramEntry.h"

#include "platform/kernel/Module.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Platform.h"
#include "saver/SaverState.h"
#include "saverfile/ImageList.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "startup/LoadSettings.h"
#include "startup/RunMode.h"
#include "startup/MainWindows.h"
#include "startup/SaverApplication.h"
#include "resources/ProgramResources.h"
#include "saver/SlideShowWindow.h"
#include "maker/SetupDialog.h"

#include <cstdio>
#include <string>

namespace {

bool PassFollows(std::int16_t mode) {
  return mode == RUN_CONFIGURE || mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST;
}

}  // namespace

void GiveStartValues() {
  // The saver window and the dialogs choose SW_SHOW while they are set
  // up, so whatever the program was started with does not matter.
  CmdShow = SW_HIDE;
  TheSaverState = SaverState{};

  Startup.WindowsDir = WindowsDirectory();
  if (Startup.WindowsDir.empty() || Startup.WindowsDir.back() != '/') Startup.WindowsDir += '/';

  Startup.ProgramPath = ModuleFileName();
  const std::size_t slash = Startup.ProgramPath.rfind('/');
  Startup.ProgramDir = slash == std::string::npos ? std::string()
                                                  : Startup.ProgramPath.substr(0, slash + 1);

  TheShowSettings = ShowSettings{};
  TheImageList = ImageList{};
  Startup.SingleEntryTest = false;
}

int RunPasses() {
  for (;;) {
    TheSaverState.ShowEnding = false;
    if (TheImageList.Count > 0 && !Startup.SingleEntryTest) ParseCurrentEntry();
    TheShowSettings.UseBuiltInImage = TheShowSettings.ImagePath.empty();

    const bool saverPass = Startup.RunMode != RUN_CONFIGURE;
    bool ran = false;
    {
      SaverApplication application("Glimmer");
      ran = application.Start();
      if (ran) application.MessageLoop();
      application.Done();
    }
    if (!ran) {
      std::fprintf(stderr, "glimmer: the %s window could not be made\n",
                   saverPass ? "saver" : "configuration");
      return 1;
    }
    if (!PassFollows(Startup.RunMode)) return 0;
  }
}

int ProgramEntry(int argc, const char* const* argv) {
  // The run mode comes first: a saver run opens the display full-screen.
  Startup.RunMode = RunModeFromCommandLine(argc, argv);
  PlatformOptions options;
  options.SaverRun = Startup.RunMode == RUN_SAVER;
  std::string error;
  if (!InitPlatform(options, &error)) {
    std::fprintf(stderr, "glimmer: %s\n", error.c_str());
    return 2;
  }
  GiveStartValues();
  RegisterProgramResources();
  SetMainWindowMakers({[] { return new SlideShowWindow(nullptr, "Glimmer"); },
                       [](bool madeSaver) -> TWindow* {
                         return new SetupDialog(nullptr, madeSaver ? "SaverSetupDialog" : "ConfigDialog");
                       }});
  LoadSettings();
  return RunPasses();
}
