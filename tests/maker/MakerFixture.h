// A fresh platform, the program's resources, a Windows directory of the
// test's own and fresh program records, for the maker's dialogs; and a way
// to run the message loop up to a moment of the virtual clock.
#pragma once

#include "maker/MakerState.h"
#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Resources.h"
#include "platform/user/internal/TimerTable.h"
#include "resources/ProgramResources.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestSupport.h"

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
    ResetMakerState();
    Startup = StartupValues{};
    Startup.RunMode = RUN_CONFIGURE;
    Startup.OwnDescription = "Glimmer";
    Startup.SaverSection = "Screen Saver.Glimmer";
    Startup.StoreBitmaps = true;
    TheImageList = ImageList{};
    TheShowSettings = ShowSettings{};
    CmdShow = SW_HIDE;
  }
  void TearDown() override {
    SetMakerDialogHooks({});
    windir_.reset();
    ResetWindowsDirectory();
    ResetDialogTemplates();
    ResetResources();
    PlatformFixture::TearDown();
  }
  // Dispatches until the virtual clock reaches end or WM_QUIT comes (true);
  // app, when given, pre-processes messages as its loop would.
  bool PumpUntil(std::uint64_t end, TApplication* app = nullptr) {
    while (PlatformClock().Now() < end) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (msg.message == WM_QUIT) return true;
        if (app == nullptr || !app->ProcessAppMsg(msg)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
        continue;
      }
      std::uint64_t next = end;
      if (auto due = user_internal::NextTimerDue(); due && *due < next) next = *due;
      if (auto input = Fake->NextInputTime(); input && *input < next) next = *input;
      PlatformClock().WaitUntil(next);
    }
    return false;
  }
  void Key(std::uint64_t at, int vk) {
    InputEvent down;
    down.VirtualKey = vk;
    Fake->Add(at, down);
    InputEvent up = down;
    up.Type = InputEvent::Kind::KeyUp;
    Fake->Add(at, up);
  }
  void Type(std::uint64_t at, const std::string& text) {
    for (char c : text) {
      InputEvent ch;
      ch.Type = InputEvent::Kind::Char;
      ch.Character = c;
      Fake->Add(at, ch);
    }
  }
  std::string ControlIni() { return ReadText(WindowsDirectory() + "CONTROL.INI"); }

 private:
  TempDir dir_;
  std::optional<ScopedEnv> windir_;
};

}  // namespace testsupport
