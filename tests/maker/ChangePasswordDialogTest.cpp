// The Change Password dialog run modally with typed input: which fields
// are open, the two refusals, and what is stored.
#include "maker/ChangePasswordDialog.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowList.h"
#include "saverfile/Password.h"
#include "session/PasswordState.h"
#include "tests/maker/MakerFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// What a look at the screen at one moment found: the enabled state of
// the dialog's fields and labels, and every window as text.
struct Look {
  std::map<int, bool> Enabled;
  std::string Windows;
};

std::map<UINT, std::uint64_t> lookTimes;
std::map<std::uint64_t, Look> looks;
HWND dialogWindow = nullptr;

void LookNow(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  Look look;
  for (int control : {100, 101, 102, 104, 105, 106}) {
    look.Enabled[control] = IsWindowEnabled(GetDlgItem(dialogWindow, control)) != FALSE;
  }
  look.Windows = DescribeWindows();
  looks[lookTimes[id]] = look;
}

constexpr char WRONG_OLD[] = "The value for Old Password is not correct.  Check your screen-saver password, and then try again";
constexpr char MISMATCH[] = "The values for New Password and Retype New Password do not match.  Try again.";

class ChangePasswordDialogTest : public testsupport::MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    lookTimes.clear();
    looks.clear();
  }
  void LookAt(std::uint64_t at) {
    const UINT id = SetTimer(nullptr, 0, static_cast<UINT>(at - PlatformClock().Now()), &LookNow);
    lookTimes[id] = at;
  }
  // The dialog's result; the dialog's window is noted as it is set up.
  int Run() {
    const UINT id = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT timer, DWORD) {
      KillTimer(nullptr, timer);
      dialogWindow = GetActiveWindow();
    });
    (void)id;
    return RunChangePasswordDialog();
  }
  void SetPassword(const std::string& typed) {
    ThePasswordState.StoredPassword = StoredPasswordValue(typed);
    ThePasswordState.SaverPassword = ThePasswordState.StoredPassword;
    ThePasswordState.PasswordSet = true;
  }
  std::string StoredValue() {
    char value[256] = {};
    GetPrivateProfileString("ScreenSaver", "Password", "<none>", value, sizeof value, "CONTROL.INI");
    return value;
  }
  std::uint64_t Now() const { return PlatformClock().Now(); }
};

bool Shows(const Look& look, const char* text) { return look.Windows.find(text) != std::string::npos; }

TEST_F(ChangePasswordDialogTest, WithAPasswordOnlyOldIsOpenUntilSomethingIsTypedInIt) {
  struct Case {
    bool PasswordSet;
    bool OldOpen;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    ThePasswordState.PasswordSet = c.PasswordSet;
    const std::uint64_t t = Now();
    LookAt(t + 200);
    Type(t + 300, "x");  // into the first open field
    LookAt(t + 400);
    Key(t + 500, VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    const Look& first = looks[t + 200];
    for (int id : {100, 104}) EXPECT_EQ(first.Enabled.at(id), c.OldOpen) << id;
    for (int id : {101, 102, 105, 106}) {
      EXPECT_EQ(first.Enabled.at(id), !c.OldOpen) << id;
      EXPECT_TRUE(looks[t + 400].Enabled.at(id)) << id;
    }
  }
  EXPECT_EQ(StoredValue(), "<none>");  // Cancel stored nothing
}

TEST_F(ChangePasswordDialogTest, AWrongOldPasswordIsRefusedAndTheDialogStaysAsItWas) {
  SetPassword("Lake");
  const std::string before = ThePasswordState.StoredPassword;
  Type(300, "Sea");
  Key(400, VK_TAB);
  Type(400, "New");
  Key(500, VK_TAB);
  Type(500, "New");
  Key(600, VK_RETURN);
  LookAt(800);
  Key(1000, VK_RETURN);  // the message box's OK
  LookAt(1200);
  Key(1300, VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_TRUE(Shows(looks[800], WRONG_OLD));
  EXPECT_TRUE(Shows(looks[800], "Change Password"));
  EXPECT_FALSE(Shows(looks[1200], WRONG_OLD));
  EXPECT_TRUE(Shows(looks[1200], "***"));  // the fields kept what was typed
  EXPECT_EQ(ThePasswordState.StoredPassword, before);
  EXPECT_TRUE(ThePasswordState.PasswordSet);
  EXPECT_EQ(StoredValue(), "<none>");
}

TEST_F(ChangePasswordDialogTest, AMismatchDropsTheOldPasswordCheckForTheNextOkAndLaterOpenings) {
  SetPassword("Lake");
  // The old password in the other case is right; New and Retype differ
  // only in case, which is a mismatch.
  Type(300, "lAKE");
  Key(400, VK_TAB);
  Type(400, "Sea");
  Key(500, VK_TAB);
  Type(500, "sea");
  Key(600, VK_RETURN);
  LookAt(800);
  Key(1000, VK_RETURN);
  Key(1100, VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_TRUE(Shows(looks[800], MISMATCH));
  EXPECT_FALSE(ThePasswordState.PasswordSet);

  // Opened again, it asks for no old password: a wrong one in the field
  // would not matter, and the new one is stored.
  const std::uint64_t t = Now();
  LookAt(t + 200);
  Type(t + 300, "Sea");
  Key(t + 400, VK_TAB);
  Type(t + 400, "Sea");
  Key(t + 500, VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_FALSE(looks[t + 200].Enabled.at(104));
  EXPECT_TRUE(ThePasswordState.PasswordSet);
  EXPECT_TRUE(PasswordMatches(StoredValue(), "SEA"));
  EXPECT_FALSE(PasswordMatches(StoredValue(), "Lake"));
}

TEST_F(ChangePasswordDialogTest, TheStoredValueIsAHashOfTheScrambleAndAnEmptyPasswordIsAnEmptyValue) {
  // A CONTROL.INI that others could read becomes the owner's alone.
  WritePrivateProfileString("Screen Saver.Glimmer", "PWProtected", "1", "CONTROL.INI");
  ASSERT_EQ(::chmod((WindowsDirectory() + "CONTROL.INI").c_str(), 0644), 0);
  // A first password: a hash, never the clear or the scrambled text.
  Type(300, "Lake");
  Key(400, VK_TAB);
  Type(400, "Lake");
  Key(500, VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
  const std::string value = StoredValue();
  EXPECT_TRUE(IsPasswordHash(value)) << value;
  const std::string ini = ControlIni();
  EXPECT_EQ(ini.find("Lake"), std::string::npos);
  EXPECT_EQ(ini.find(ScramblePassword("Lake")), std::string::npos);
  EXPECT_TRUE(PasswordMatches(value, "LAKE"));
  EXPECT_EQ(ThePasswordState.StoredPassword, value);
  EXPECT_EQ(ThePasswordState.SaverPassword, value);
  EXPECT_TRUE(ThePasswordState.PasswordSet);
  struct stat status {};
  ASSERT_EQ(::stat((WindowsDirectory() + "CONTROL.INI").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // Then the old one and empty New and Retype: no password at all.
  const std::uint64_t t = Now();
  Type(t + 300, "lake");
  Key(t + 400, VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(StoredValue(), "");
  EXPECT_EQ(ThePasswordState.StoredPassword, "");
  EXPECT_EQ(ThePasswordState.SaverPassword, "");
  EXPECT_FALSE(ThePasswordState.PasswordSet);
}

TEST_F(ChangePasswordDialogTest, EachFieldTakesFortyCharacters) {
  const std::string forty(40, 'a');
  SetPassword(forty);
  // 45 typed into Old are its first 40, which are right.
  Type(300, std::string(45, 'a'));
  Key(400, VK_TAB);
  Type(400, std::string(45, 'b'));
  Key(500, VK_TAB);
  Type(500, std::string(45, 'b'));
  Key(600, VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(PasswordMatches(StoredValue(), std::string(40, 'b')));
  EXPECT_FALSE(PasswordMatches(StoredValue(), std::string(41, 'b')));
}

TEST_F(ChangePasswordDialogTest, ANewPasswordTheProfileDoesNotTakeIsSaidAndNothingChanges) {
  // A directory where CONTROL.INI should be stops root too.
  const std::string ini = WindowsDirectory() + "CONTROL.INI";
  std::filesystem::create_directory(ini);
  Type(300, "Lake");
  Key(400, VK_TAB);
  Type(400, "Lake");
  Key(500, VK_RETURN);
  LookAt(800);
  Key(1000, VK_RETURN);  // the message box's OK
  LookAt(1200);
  Key(1300, VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_TRUE(Shows(looks[800], ("The new password could not be written to " + ini + ": Is a directory.").c_str()))
      << looks[800].Windows;
  EXPECT_TRUE(Shows(looks[1200], "Change Password")) << "the dialog stays";
  EXPECT_FALSE(ThePasswordState.PasswordSet);
  EXPECT_EQ(ThePasswordState.StoredPassword, "");
  EXPECT_EQ(ThePasswordState.SaverPassword, "");
}

}  // namespace
