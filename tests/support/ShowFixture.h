// A show inside the test: the virtual clock, the fake backend, a 640 x 480
// screen, fresh platform and program records, a show session, a Windows
// directory and a lock directory of the test's own, and a way to pump
// messages up to a moment of the virtual clock.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/RunTimeError.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/owl/TWindow.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/MessagePump.h"
#include "resources/ProgramResources.h"
#include "saverfile/ProgramRecords.h"
#include "session/Session.h"
#include "startup/ProgramReset.h"
#include "show/PhotoPrefetch.h"
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestSupport.h"

#include <optional>
#include <string>

namespace testsupport {

// A visible pop-up over the whole screen (640 x 480 unless given), for
// driving the show's operations directly.
class ScreenWindow : public TWindow {
 public:
  explicit ScreenWindow(int width = 640, int height = 480) : TWindow(nullptr, "screen") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = width;
    Attr.H = height;
  }
};

class ShowFixture : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ScreenFramebuffer().Resize(640, 480);
    windir_.emplace("GLIMMER_WINDIR", Dir.Path().string());
    runtime_.emplace("XDG_RUNTIME_DIR", Dir.Path().string());
    ResetWindowsDirectory();
    RegisterProgramResources();
    ResetProgramRecords();
    TheSession.RunMode = RUN_SAVER;
    TheStartupValues.SaverSection = "Screen Saver.Glimmer";
  }
  void TearDown() override {
    // No decode of a photo ahead outlives its test.
    StopPhotoPrefetch();
    windir_.reset();
    runtime_.reset();
    ResetWindowsDirectory();
    PlatformFixture::TearDown();
  }

  // Dispatches every message due up to end of the virtual clock, or until
  // WM_QUIT comes; true when WM_QUIT came.
  bool PumpUntil(std::uint64_t end, const PumpOptions& options = {}) { return PumpMessagesUntil(end, options); }

  // Ends an image entry that a test started on window directly.
  void EndImageEntry(HWND window) { EndShownEntry(Show, window, false); }

  // Adds an entry to the list.
  void AddEntry(const std::string& text) {
    TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = text;
    TheImageList.Current = 1;
  }

  std::uint32_t ScreenPixel(int x, int y) const { return ScreenFramebuffer().Pixel(x, y); }

  // The show the test drives, fresh for each test.
  ShowSession Show;

  TempDir Dir;

 private:
  std::optional<ScopedEnv> windir_;
  std::optional<ScopedEnv> runtime_;
};

}  // namespace testsupport
