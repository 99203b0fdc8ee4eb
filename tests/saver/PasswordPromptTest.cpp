// The password prompt of a protected saver in whole saver runs: the real
// start-up passes, the saver window and the prompt dialog, on the virtual
// clock with input from the fake backend.
#include "maker/PasswordPromptDialog.h"

#include "platform/kernel/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPlacement.h"
#include "saver/PasswordPrompt.h"
#include "saverfile/Password.h"
#include "session/PasswordState.h"
#include "session/Session.h"
#include "startup/ProgramEntry.h"
#include "tests/support/SaverRunFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What a look at the screen at one moment found.
struct Look {
  std::uint64_t At = 0;
  bool SaverThere = false;   // the saver window still exists
  bool PromptUp = false;     // the active window is the prompt
  std::string Caption;       // the active window's caption
  POINT Cursor{};
  bool PromptOnTop = false;  // the prompt is what shows at its own place
  std::int16_t CellX = 0;    // where the show has got to
};

std::map<UINT, std::uint64_t> lookTimes;
std::vector<Look> looks;
HWND saverWindow = nullptr;

void LookNow(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  Look look;
  look.At = lookTimes[id];
  HWND active = GetActiveWindow();
  look.SaverThere = saverWindow != nullptr && IsWindow(saverWindow);
  look.PromptUp = active != nullptr && active != saverWindow && active == ThePasswordState.PromptWindow;
  look.Caption = GetWindowTitle(active);
  GetCursorPos(&look.Cursor);
  look.CellX = ProgramShowSession().State.CellX;
  if (look.PromptUp) {
    RECT r;
    GetWindowRect(active, &r);
    HWND under = WindowFromPoint(POINT{(r.left + r.right) / 2, r.top + 5});
    look.PromptOnTop = under == active || GetParent(under) == active;
    // A click or another program brings the saver up over the prompt; the
    // next step of the show puts the prompt back in front.
    BringWindowToTop(saverWindow);
  }
  looks.push_back(look);
}

class PasswordPromptTest : public testsupport::SaverRunFixture {
 protected:
  void SetUp() override {
    SaverRunFixture::SetUp();
    SetPasswordPrompt(RunPasswordPromptDialog);
    lookTimes.clear();
    looks.clear();
    saverWindow = nullptr;
    testsupport::WriteBytes(Dir.File("one.bmp"), testsupport::MakeBmp8(30, 20));
    AddEntry(Dir.File("one.bmp") + ",255,0,0,0,10,,Floating");
    TheSession.RunMode = RUN_SAVER;
    TheStartupValues.OwnDescription = "Lakes at Night";
    TheStartupValues.SaverSection = "Screen Saver.Lakes at Night";
    WritePrivateProfileString("Screen Saver.Lakes at Night", "PWProtected", "1", "CONTROL.INI");
    ThePasswordState.StoredPassword = StoredPasswordValue("Lake");
    ThePasswordState.SaverPassword = ThePasswordState.StoredPassword;
    ThePasswordState.PasswordSet = true;
    // The saver window's handle, once it is there.
    SetTimer(nullptr, 900, 1, [](HWND, UINT, UINT id, DWORD) {
      KillTimer(nullptr, id);
      saverWindow = GetActiveWindow();
    });
  }
  void TearDown() override {
    SetPasswordPrompt(nullptr);
    SaverRunFixture::TearDown();
  }
  void LookAt(std::uint64_t at) {
    // A timer without a window gets an id of the platform's choosing.
    const UINT id = SetTimer(nullptr, 0, static_cast<UINT>(at), &LookNow);
    lookTimes[id] = at;
  }
  void Press(std::uint64_t at, int vk, bool alt = false) {
    Fake->Add(at, testsupport::KeyDownEvent(vk, {.Alt = alt}));
    Fake->Add(at, testsupport::KeyUpEvent(vk, {.Alt = alt}));
  }
  void Type(std::uint64_t at, const std::string& text) {
    for (const InputEvent& e : testsupport::TextEvents(text)) Fake->Add(at, e);
  }
  const Look& LookFrom(std::uint64_t at) {
    for (const Look& l : looks) {
      if (l.At == at) return l;
    }
    ADD_FAILURE() << "no look at " << at;
    static Look none;
    return none;
  }
};

TEST_F(PasswordPromptTest, AWrongPasswordLeavesTheShowRunningAndTheRightOneInTheOtherCaseEndsIt) {
  Press(1000, 'Q');  // shows the prompt
  LookAt(1200);
  LookAt(1400);
  Type(1500, "sea");
  Press(1500, VK_RETURN);  // wrong: the prompt closes, the show goes on
  LookAt(2000);
  Press(2500, 'Q');  // the prompt again
  LookAt(2700);
  Type(3000, "lAKE");
  Press(3000, VK_RETURN);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_GE(PlatformClock().Now(), 3000u);
  EXPECT_LT(PlatformClock().Now(), 3300u);

  const Look& prompt = LookFrom(1200);
  EXPECT_TRUE(prompt.PromptUp);
  EXPECT_EQ(prompt.Caption, "Lakes at Night");
  EXPECT_EQ(prompt.Cursor.x, 320);
  EXPECT_EQ(prompt.Cursor.y, 240);
  EXPECT_TRUE(prompt.PromptOnTop);
  // Behind the prompt the image kept drifting.
  EXPECT_NE(LookFrom(1400).CellX, prompt.CellX);
  EXPECT_TRUE(LookFrom(1400).PromptUp);
  EXPECT_TRUE(LookFrom(1400).PromptOnTop);

  const Look& afterWrong = LookFrom(2000);
  EXPECT_TRUE(afterWrong.SaverThere);
  EXPECT_FALSE(afterWrong.PromptUp);
  EXPECT_NE(afterWrong.CellX, LookFrom(1400).CellX);
  EXPECT_TRUE(LookFrom(2700).PromptUp);
}

TEST_F(PasswordPromptTest, AltF4AtThePromptAndKeysInTheMomentAfterItAreIgnored) {
  Press(1000, 'Q');
  LookAt(1200);
  Press(1300, VK_F4, true);  // closes the prompt as Cancel
  // Typing the password into the saver just after: each key is an end
  // request in the 100 ms after the prompt, and none opens it.
  for (char c : std::string("LAKE")) Press(1330, c);
  Press(1330, VK_RETURN);
  LookAt(1360);
  LookAt(1800);
  // At the saver window itself Alt+F4 is a key like any other: it asks
  // for the password and does not close the saver.
  Press(1900, VK_F4, true);
  LookAt(2000);
  Type(2200, "lake");
  Press(2200, VK_RETURN);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_GE(PlatformClock().Now(), 2200u);

  EXPECT_TRUE(LookFrom(1200).PromptUp);
  for (std::uint64_t at : {1360u, 1800u}) {
    EXPECT_TRUE(LookFrom(at).SaverThere) << at;
    EXPECT_FALSE(LookFrom(at).PromptUp) << at;
  }
  EXPECT_TRUE(LookFrom(2000).SaverThere);
  EXPECT_TRUE(LookFrom(2000).PromptUp);
}

TEST_F(PasswordPromptTest, WithoutAStoredPasswordOnlyAnEmptyFieldEndsTheSaver) {
  ThePasswordState = PasswordState{};
  Press(1000, 'Q');
  Type(1200, "x");
  Press(1200, VK_RETURN);
  LookAt(1500);
  Press(2000, 'Q');
  Press(2200, VK_RETURN);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_TRUE(LookFrom(1500).SaverThere);
  EXPECT_GE(PlatformClock().Now(), 2200u);
  EXPECT_LT(PlatformClock().Now(), 2500u);
}

// Change Password keeps 40 characters of what is typed; the prompt keeps
// as many, so the same long password typed the same way is taken.
TEST_F(PasswordPromptTest, ThePromptTakesTheFortyCharactersChangePasswordKeeps) {
  ThePasswordState.StoredPassword = StoredPasswordValue(std::string(40, 'a'));
  ThePasswordState.SaverPassword = ThePasswordState.StoredPassword;
  Press(1000, 'Q');
  Type(1200, std::string(43, 'a'));
  Press(1200, VK_RETURN);
  // Should the first try fail, this one ends the run.
  Press(2500, 'Q');
  Type(2700, std::string(40, 'a'));
  Press(2700, VK_RETURN);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_LT(PlatformClock().Now(), 1500u);
}

TEST_F(PasswordPromptTest, AProtectedSaverKeepsTheKeyboardAndPointerUntilItEnds) {
  bool grabbedWhileRunning = false;
  static bool* seen = nullptr;
  seen = &grabbedWhileRunning;
  static testsupport::FakeBackend* fake = nullptr;
  fake = Fake;
  SetTimer(nullptr, 901, 500, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    *seen = fake->InputGrabbed;
  });
  Press(1000, 'Q');
  Type(1200, "lake");
  Press(1200, VK_RETURN);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_TRUE(grabbedWhileRunning);
  EXPECT_FALSE(Fake->InputGrabbed);

  // Not protected: nothing is grabbed.
  WritePrivateProfileString("Screen Saver.Lakes at Night", "PWProtected", "0", "CONTROL.INI");
  ThePasswordState.SaverPassword.clear();
  grabbedWhileRunning = true;
  const std::uint64_t now = PlatformClock().Now();
  SetTimer(nullptr, 901, 500, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    *seen = fake->InputGrabbed;
  });
  Press(now + 1000, 'Q');
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_FALSE(grabbedWhileRunning);
}

}  // namespace
