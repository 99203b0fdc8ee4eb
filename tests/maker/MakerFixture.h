// A fresh platform, the program's resources, a Windows directory of the
// test's own and fresh program records, for the maker's dialogs; a way to
// run the message loop up to a moment of the virtual clock, and steps that
// run at given moments while modal dialogs are up.
#pragma once

#include "maker/MakerState.h"
#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Resources.h"
#include "platform/user/MessagePump.h"
#include "resources/ProgramResources.h"
#include "saverfile/ProgramRecords.h"
#include "session/Session.h"
#include "startup/ProgramReset.h"
#include "tests/support/ModalSteps.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

class MakerFixture : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ResetResources();
    ResetDialogTemplates();
    ScreenFramebuffer().Resize(640, 480);
    windir_.emplace("GLIMMER_WINDIR", dir_.Path().string());
    ResetWindowsDirectory();
    RegisterProgramResources();
    ResetProgramRecords();
    TheSession.RunMode = RUN_CONFIGURE;
    TheStartupValues.OwnDescription = "Glimmer";
    TheStartupValues.SaverSection = "Screen Saver.Glimmer";
    TheStartupValues.StoreBitmaps = true;
    CmdShow = SW_HIDE;
  }
  void TearDown() override {
    testsupport::DropModalSteps();
    windir_.reset();
    ResetWindowsDirectory();
    ResetDialogTemplates();
    ResetResources();
    PlatformFixture::TearDown();
  }
  // Dispatches until the virtual clock reaches end or WM_QUIT comes (true);
  // app, when given, pre-processes messages as its loop would.
  bool PumpUntil(std::uint64_t end, TApplication* app = nullptr) {
    PumpOptions options;
    if (app != nullptr) options.Handle = [app](MSG& msg) { return app->ProcessAppMsg(msg); };
    return PumpMessagesUntil(end, options);
  }
  void Key(std::uint64_t at, int vk) {
    Fake->Add(at, testsupport::KeyDownEvent(vk));
    Fake->Add(at, testsupport::KeyUpEvent(vk));
  }
  void Type(std::uint64_t at, const std::string& text) {
    for (const InputEvent& c : testsupport::TextEvents(text)) Fake->Add(at, c);
  }
  std::string ControlIni() { return ReadText(WindowsDirectory() + "CONTROL.INI"); }
  // Runs step (given the active window) when the clock reaches at, inside
  // whatever modal loop is running then.
  void Step(std::uint64_t at, testsupport::ModalStep step) { testsupport::StepAt(at, std::move(step)); }

 private:
  TempDir dir_;
  std::optional<ScopedEnv> windir_;
};

}  // namespace testsupport
