#include "startup/ProgramEntry.h"

#include "platform/kernel/EndSignals.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/ffmpeg/Ffmpeg.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Platform.h"
#include "saver/SaverState.h"
#include "movie/MovieState.h"
#include "saverfile/ImageList.h"
#include "saverfile/ListMedia.h"
#include "session/Session.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "startup/FirstPhoto.h"
#include "startup/HostArguments.h"
#include "startup/LoadSettings.h"
#include "startup/RunMode.h"
#include "startup/MainWindows.h"
#include "startup/ProgramReset.h"
#include "startup/SaverApplication.h"
#include "resources/ProgramResources.h"
#include "saver/SlideShowWindow.h"
#include "show/PhotoPrefetch.h"
#include "maker/SetupDialog.h"
#include "maker/MakerState.h"
#include "maker/PasswordPromptDialog.h"
#include "saver/PasswordPrompt.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

bool PassFollows(std::int16_t mode) {
  return mode == RUN_CONFIGURE || mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST;
}

// A made saver whose list holds photos or movies has FFmpeg opened on a
// thread of its own while the display is set up, so that its first photo
// does not wait for the libraries as well, and its first photo decoded
// as soon as the screen's size is known. Photos need only FFmpeg's
// scaling ahead: a JPEG is read by libjpeg, and the first other photo
// opens FFmpeg's decoders as it decodes. A saver of bitmaps, or one whose
// file looks odd, opens nothing ahead.
void StartListMediaAhead(PlatformOptions* options) {
  auto media = std::make_shared<const ListMedia>(PeekListMedia(ModuleFileName()));
  if (media->Movies) {
    OpenFfmpegAhead(FfmpegUse::Movies);
  } else if (media->Photos) {
    OpenFfmpegAhead(FfmpegUse::Scaling);
  }
  if (!media->Photos) return;
  options->ScreenSizeKnown = [media](int width, int height) {
    if (const std::optional<PhotoRequest> request = FirstPhotoRequest(*media, TheShowSettings, width, height)) {
      PrefetchPhoto(request->Source, request->Target, true);
    }
  };
}

}  // namespace

void GiveStartValues() {
  // The saver window and the dialogs choose SW_SHOW while they are set
  // up, so whatever the program was started with does not matter.
  CmdShow = SW_HIDE;

  TheStartupValues.WindowsDir = WindowsDirectory();
  if (TheStartupValues.WindowsDir.empty() || TheStartupValues.WindowsDir.back() != '/') TheStartupValues.WindowsDir += '/';

  TheStartupValues.ProgramPath = ModuleFileName();
  const std::size_t slash = TheStartupValues.ProgramPath.rfind('/');
  TheStartupValues.ProgramDir = slash == std::string::npos ? std::string()
                                                  : TheStartupValues.ProgramPath.substr(0, slash + 1);
}

int RunPasses() {
  for (;;) {
    ProgramShowSession().Run.ShowEnding = false;
    if (TheImageList.Count > 0 && !TheSession.SingleEntryTest) ParseCurrentEntry();
    TheShowSettings.UseBuiltInImage = TheShowSettings.ImagePath.empty();

    const bool saverPass = TheSession.RunMode != RUN_CONFIGURE;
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
    if (!PassFollows(TheSession.RunMode)) return 0;
  }
}

int ProgramEntry(int argc, const char* const* argv) {
  // From here on SIGTERM, SIGINT and SIGHUP end the program through its end.
  InstallEndSignals();
  ResetProgramRecords();
  // The run mode comes first: a saver run opens the display full-screen.
  TheSession.RunMode = RunModeFromCommandLine(argc, argv);
  // A host that hands over its Wayland connection runs a saver, whatever
  // the arguments say: nothing else could be shown on it.
  const char* waylandSocket = std::getenv("WAYLAND_SOCKET");
  if (waylandSocket != nullptr && *waylandSocket != 0) TheSession.RunMode = RUN_SAVER;
  PlatformOptions options;
  options.SaverRun = TheSession.RunMode == RUN_SAVER;
  std::string error;
  if (options.SaverRun) {
    HostArguments host;
    if (!ParseHostArguments(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &host, &error, waylandSocket)) {
      std::fprintf(stderr, "glimmer: %s\n", error.c_str());
      return 2;
    }
    TheStartupValues.HostMode = host.HostMode;
    if (host.Layer) {
      options.Layer = HostLayer{host.Output};
    } else if (host.HostMode) {
      options.Host = HostWindow{host.Window};
    }
  }
  if (options.SaverRun) StartListMediaAhead(&options);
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
  // The saver asks for its password through a dialog of the maker's.
  SetPasswordPrompt(RunPasswordPromptDialog);
  LoadSettings();
  return RunPasses();
}
