// The image settings dialog run modally in the test's own process, with
// steps that press its buttons, fill its edits and answer the file, colour
// and confirmation dialogs it opens; what it leaves in the image list, the
// show settings and CONTROL.INI.
#include "maker/ImageSettingsDialog.h"

#include "platform/backend/Framebuffer.h"
#include "platform/commdlg/CommDlg.h"
#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/Controls.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageKeys.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/WindowDC.h"
#include "show/ShowSession.h"
#include "tests/maker/MakerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char FILE_DIALOG_TITLE[] = "Select a .BMP (image) or .AVI (movie) file...";

class ImageSettingsDialogTest : public testsupport::MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    SetTimerQuantum(1);
    TheStartupValues.ProgramDir = pictures.Path().string() + "/";
    testsupport::WriteBytes(pictures.File("lake.bmp"), testsupport::MakeBmp8(8, 8));
  }
  // The list and its keys as the maker would have them.
  void List(const std::vector<std::string>& entries) {
    TheImageList.Count = 0;
    for (const std::string& entry : entries) {
      TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = entry;
      WritePrivateProfileString("Screen Saver.Glimmer", ImageKeyName(TheImageList.Count).c_str(), entry.c_str(),
                                "CONTROL.INI");
    }
  }
  // Runs the dialog on entry current; steps given before run inside it.
  int Run(int current) {
    TheImageList.Current = static_cast<std::int16_t>(current);
    ImageSettingsDialog dialog(nullptr);
    const int result = dialog.Execute();
    Abandoned = dialog.NewEntryAbandoned;
    return result;
  }
  // A step at t ms after now.
  void After(std::uint64_t t, std::function<void(HWND)> step) { Step(PlatformClock().Now() + t, std::move(step)); }
  static void Press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  // Chooses path in the file dialog that is up.
  static void Choose(HWND fileDialog, const std::string& path) {
    SetDlgItemText(fileDialog, FILE_NAME_EDIT, path.c_str());
    Press(fileDialog, IDOK);
  }
  std::string Key(int n) {
    char value[256] = {};
    GetPrivateProfileString("Screen Saver.Glimmer", ImageKeyName(n).c_str(), "(none)", value, 256, "CONTROL.INI");
    return value;
  }

  // Files of the pictures folder, which the file dialog starts in.
  void Pictures(const std::vector<std::string>& names) {
    for (const std::string& name : names) testsupport::WriteBytes(pictures.File(name), testsupport::MakeBmp8(8, 8));
    WritePrivateProfileString("Screen Saver.Glimmer", "FileOpen", (pictures.Path().string() + "/").c_str(),
                              "CONTROL.INI");
  }
  // A click on line of a list box, then Shift+Down times, as the user
  // makes them.
  void ClickThenShiftDown(HWND list, int line, int times) {
    RECT r;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 5, r.top + 2};
    ClientToScreen(list, &p);
    const std::uint64_t now = PlatformClock().Now();
    Fake->Add(now, testsupport::MouseEvent(InputEvent::Kind::ButtonDown, p.x, p.y));
    Fake->Add(now, testsupport::MouseEvent(InputEvent::Kind::ButtonUp, p.x, p.y));
    Fake->Add(now, testsupport::KeyDownEvent(VK_SHIFT));
    for (int i = 0; i < times; ++i) {
      Fake->Add(now, testsupport::KeyDownEvent(VK_DOWN));
      Fake->Add(now, testsupport::KeyUpEvent(VK_DOWN));
    }
    Fake->Add(now, testsupport::KeyUpEvent(VK_SHIFT));
  }
  // Picks the second basic colour and takes it.
  static void PickSecondBasicColour(HWND colour) {
    HWND grid = GetDlgItem(colour, BASIC_COLORS_ID);
    RECT r;
    GetClientRect(grid, &r);
    SendMessage(grid, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(r.right * 3 / 16), static_cast<WORD>(r.bottom / 12)));
    Press(colour, IDOK);
  }

  testsupport::TempDir pictures;
  bool Abandoned = false;
};

TEST_F(ImageSettingsDialogTest, ANewEntryGetsItsFile300MsAfterTheDialogOpensThenItsColourAndOkAppendsIt) {
  List({"/p/a.bmp,0,0,0,1,1,Floating"});
  std::vector<std::string> seen;
  After(100, [&](HWND settings) {
    seen = {GetWindowString(settings), GetDlgItemString(settings, 201), GetDlgItemString(settings, 202)};
    EXPECT_TRUE(TheShowSettings.ImagePath.empty());
    EXPECT_TRUE(TheShowSettings.Floating);
    EXPECT_FALSE(TheShowSettings.Flip);  // an empty entry's flags, not the start values
  });
  After(290, [&](HWND active) { seen.push_back(GetWindowString(active)); });
  After(320, [&](HWND fileDialog) {
    seen.push_back(GetWindowString(fileDialog));
    seen.push_back(GetDlgItemString(fileDialog, FILE_NAME_EDIT));
    // The kinds of file an entry holds are offered, bitmaps chosen.
    HWND types = GetDlgItem(fileDialog, FILE_TYPE_COMBO);
    std::vector<std::string> offered;
    for (LRESULT i = 0; i < SendMessage(types, CB_GETCOUNT, 0, 0); ++i) {
      char text[128] = {};
      SendMessage(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      offered.push_back(text);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Bitmaps (*.bmp)",
                                                 "Photos (*.jpg;*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff)",
                                                 "Movies (*.avi;*.mp4;*.mkv;*.webm;*.mov)", "All files (*.*)"}));
    EXPECT_EQ(GetWindowString(types), "Bitmaps (*.bmp)");
    EXPECT_EQ(TheImageList.Current, 2);  // the new entry's place
    Choose(fileDialog, pictures.File("lake.bmp"));
  });
  After(500, [&](HWND colour) {
    seen.push_back(GetWindowString(colour));
    Press(colour, IDOK);
  });
  After(700, [&](HWND settings) { Press(settings, IDOK); });
  EXPECT_EQ(Run(0), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Image Options", "10", "10", "Image Options", FILE_DIALOG_TITLE, "*.bmp",
                                            "Color"}));
  const std::string stored = pictures.File("lake.bmp") + ",0,0,0,10,10,,Floating";
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Entries[2], stored);
  EXPECT_EQ(Key(2), stored);
  const std::string ini = ControlIni();
  EXPECT_NE(ini.find("FileOpen=" + pictures.Path().string() + "/\n"), std::string::npos) << ini;
}

// A Linux file name may hold bytes that are not UTF-8: the file list shows
// the name (U+FFFD drawn for the bad byte) and the entry keeps its bytes
// through the file dialog into CONTROL.INI.
TEST_F(ImageSettingsDialogTest, ANameThatIsNotUtf8KeepsItsBytesIntoTheEntry) {
  const std::string name = "Caf\xE9 K\xC3\xBCste.bmp";
  testsupport::WriteBytes(pictures.File(name), testsupport::MakeBmp8(8, 8));
  List({});
  std::string listed;
  After(320, [&](HWND fileDialog) {
    SetDlgItemText(fileDialog, FILE_NAME_EDIT, (pictures.Path().string() + "/*.bmp").c_str());
    Press(fileDialog, IDOK);  // the mask: the folder's bitmaps are listed
  });
  After(400, [&](HWND fileDialog) {
    HWND files = GetDlgItem(fileDialog, FILE_LIST);
    const LRESULT line = SendMessage(files, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(line, 0);
    char text[256] = {};
    SendMessage(files, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    listed = text;
    SendMessage(files, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessage(fileDialog, WM_COMMAND, FILE_LIST,
                MAKELPARAM(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(files)), LBN_DBLCLK));
  });
  After(600, [&](HWND colour) { Press(colour, IDOK); });
  After(800, [&](HWND settings) { Press(settings, IDOK); });
  EXPECT_EQ(Run(0), IDOK);
  EXPECT_EQ(listed, name);
  const std::string stored = pictures.File(name) + ",0,0,0,10,10,,Floating";
  EXPECT_EQ(Key(1), stored);
  EXPECT_NE(ControlIni().find("image1=" + stored + "\n"), std::string::npos);
}

TEST_F(ImageSettingsDialogTest, CancellingTheFileDialogOfANewEntryDropsItAndAFullListOpensNone) {
  After(400, [&](HWND fileDialog) {
    EXPECT_EQ(GetWindowString(fileDialog), FILE_DIALOG_TITLE);
    Press(fileDialog, IDCANCEL);
  });
  EXPECT_EQ(Run(0), IDCANCEL);
  EXPECT_TRUE(Abandoned);
  EXPECT_EQ(TheImageList.Count, 0);
  EXPECT_EQ(ControlIni().find("image1"), std::string::npos);

  // Fifty entries: no file dialog; OK stores nothing.
  std::vector<std::string> full(MAX_IMAGES, "/p/a.bmp,0,0,0,1,1,Floating");
  List(full);
  std::string active;
  After(600, [&](HWND settings) {
    active = GetWindowString(settings);
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(0), IDOK);
  EXPECT_EQ(active, "Image Options");
  EXPECT_EQ(TheImageList.Count, MAX_IMAGES);
  EXPECT_EQ(Key(MAX_IMAGES + 1), "(none)");
}

TEST_F(ImageSettingsDialogTest, TheTogglesChangeTheStoredWordsAndWithoutFlipTwoCommasFollowTheDelay) {
  List({"/p/a.bmp,1,2,3,4,5,Flip"});
  After(100, [&](HWND settings) {
    Press(settings, 701);  // Flip off
    Press(settings, 707);  // Fade Out on
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_EQ(TheImageList.Entries[1], "/p/a.bmp,1,2,3,4,5,,FadeOut");
  EXPECT_EQ(Key(1), "/p/a.bmp,1,2,3,4,5,,FadeOut");

  // Every toggle inverts its own word only.
  const int ids[] = {701, 702, 703, 707, 708, 709};
  After(100, [&](HWND settings) {
    for (int id : ids) Press(settings, id);
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_EQ(TheImageList.Entries[1], "/p/a.bmp,1,2,3,4,5,Flip,Twirl,Invert,Wipe,DropOut");
}

// The colour dialog starts on the entry's colour, and its custom colours
// are values below 32000: red and green bytes, no blue.
TEST_F(ImageSettingsDialogTest, ChangeColorTakesTheChosenColourAndOffersRandomCustomColoursWithoutBlue) {
  List({"/p/a.bmp,10,20,30,4,5,,Floating"});
  std::vector<COLORREF> custom;
  for (int cell = 0; cell < 3; ++cell) {
    After(100, [&](HWND settings) { Press(settings, 102); });
    After(200, [&, cell](HWND colour) {
      if (cell == 0) {
        Press(colour, IDOK);  // nothing picked: the entry's colour comes back
        return;
      }
      HWND grid = GetDlgItem(colour, CUSTOM_COLORS_ID);
      RECT r;
      GetClientRect(grid, &r);
      // The middle of the first cell of two rows of eight.
      const LPARAM first = MAKELPARAM(static_cast<WORD>(r.right / 16), static_cast<WORD>(r.bottom / 4));
      SendMessage(grid, WM_LBUTTONDOWN, 0, first);
      Press(colour, IDOK);
    });
    After(300, [&](HWND settings) { Press(settings, IDOK); });
    EXPECT_EQ(Run(1), IDOK);
    const std::string& entry = TheImageList.Entries[1];
    const auto chosen = RGB(static_cast<BYTE>(EntryField(entry, 1)), static_cast<BYTE>(EntryField(entry, 2)),
                            static_cast<BYTE>(EntryField(entry, 3)));
    if (cell == 0) {
      EXPECT_EQ(entry, "/p/a.bmp,10,20,30,4,5,,Floating");
    } else {
      EXPECT_LT(chosen, 32000u) << entry;
      custom.push_back(chosen);
    }
  }
  EXPECT_NE(custom[0], custom[1]);  // drawn afresh for each opening
}

TEST_F(ImageSettingsDialogTest, SecondsAndDelayAreTakenOnlyAsWholeSixteenBitNumbers) {
  struct Case {
    const char* Path;
    const char* Seconds;
    const char* Delay;
    int StoredSeconds, StoredDelay;
  };
  // The entry had 4 seconds and a delay of 5.
  const Case cases[] = {
      {"/p/a.bmp", "0", "0", 4, 0},            // no time on screen for a picture; a delay of 0 is one
      {"/p/m.AvI", "0", "0", 0, 0},            // a movie may have 0 seconds
      {"/p/a.bmp", "  12", "  7", 12, 7},      // blanks before the digits
      {"/p/a.bmp", "12 ", "7 ", 4, 5},         // a blank after them
      {"/p/a.bmp", "1x", "", 4, 5},            // letters, nothing
      {"/p/a.bmp", "-3", "+9", -3, 9},         // signs
      {"/p/a.bmp", "32767", "-32768", 32767, -32768},
      {"/p/a.bmp", "32768", "-32769", 4, 5},   // outside the 16-bit range
      {"/p/a.bmp", "99999999999999999999", "65535", 4, 5},
  };
  for (const Case& c : cases) {
    List({std::string(c.Path) + ",0,0,0,4,5,Floating"});
    After(100, [&](HWND settings) {
      SetDlgItemText(settings, 201, c.Seconds);
      SetDlgItemText(settings, 202, c.Delay);
      Press(settings, IDOK);
    });
    EXPECT_EQ(Run(1), IDOK);
    const std::string& entry = TheImageList.Entries[1];
    EXPECT_EQ(EntryField(entry, 4), c.StoredSeconds) << c.Path << " '" << c.Seconds << "'";
    EXPECT_EQ(EntryField(entry, 5), c.StoredDelay) << "'" << c.Delay << "'";
  }
}

TEST_F(ImageSettingsDialogTest, ADelayOfMinusOneIsShownAs65535AndStoredAgainAsMinusOne) {
  List({"/p/a.bmp,0,0,0,4,-1,,Floating"});
  std::string shown;
  After(100, [&](HWND settings) {
    shown = GetDlgItemString(settings, 202);
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_EQ(shown, "65535");
  EXPECT_EQ(TheImageList.Entries[1], "/p/a.bmp,0,0,0,4,-1,,Floating");
}

TEST_F(ImageSettingsDialogTest, OnceAMovementIsPickedExactlyOneStaysOnAndTheLastOneCannotBeSwitchedOff) {
  struct Case {
    const char* Words;
    std::vector<int> Clicks;
    const char* Stored;
  };
  const Case cases[] = {
      {"Floating", {705}, ",Centered"},               // Centered switches Floating off
      {"Floating", {705, 705}, ",Centered"},          // and cannot itself be switched off
      {"Floating", {704}, ",Floating"},               // nor can the only one
      {"Floating", {706, 704}, ",Floating"},
      {"Floating,Centered", {}, ",Floating,Centered"},  // two read from the entry stay until a click
      {"Floating,Centered", {704}, ",Centered"},      // clicking one of two switches it off
      {"Floating,Centered", {706}, ",Left-Right"},    // a third switches both off
  };
  for (const Case& c : cases) {
    List({std::string("/p/a.bmp,0,0,0,4,5,,") + c.Words});
    After(100, [&](HWND settings) {
      for (int id : c.Clicks) Press(settings, id);
      Press(settings, IDOK);
    });
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(TheImageList.Entries[1], std::string("/p/a.bmp,0,0,0,4,5,") + c.Stored) << c.Words;
  }
}

TEST_F(ImageSettingsDialogTest, DeletingEntryTwoOfThreeMovesTheThirdUpAndRemovesItsKey) {
  List({"/p/a.bmp,0,0,0,1,1,Floating", "/p/b.bmp,0,0,0,2,2,Floating", "/p/c.bmp,0,0,0,3,3,Floating"});
  // No: nothing changes and the dialog stays.
  After(100, [&](HWND settings) { Press(settings, 401); });
  After(200, [&](HWND question) {
    EXPECT_EQ(GetWindowString(question), "Confirm Deletion");
    EXPECT_EQ(GetParent(question), nullptr);  // asked with no owner
    Press(question, IDCANCEL);
  });
  After(300, [&](HWND settings) {
    EXPECT_EQ(GetWindowString(settings), "Image Options");
    Press(settings, 401);
  });
  After(400, [&](HWND question) { Press(question, IDOK); });
  EXPECT_EQ(Run(2), IDCANCEL);
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(Key(1), "/p/a.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(Key(2), "/p/c.bmp,0,0,0,3,3,Floating");
  EXPECT_EQ(Key(3), "(none)");
  EXPECT_EQ(TheImageList.Entries[2], "/p/c.bmp,0,0,0,3,3,Floating");

  // A new entry is not stored: Delete asks nothing.
  std::string afterDelete;
  After(100, [&](HWND settings) { Press(settings, 401); });
  After(200, [&](HWND active) {
    afterDelete = GetWindowString(active);
    Press(active, IDCANCEL);  // the file dialog's Cancel drops the new entry
  });
  EXPECT_EQ(Run(0), IDCANCEL);
  EXPECT_EQ(afterDelete, "Image Options");
}

// A photo is decoded as it is chosen: one cut short is refused as no
// picture, while a whole one is taken.
TEST_F(ImageSettingsDialogTest, AFileAnEntryCannotHoldIsRefusedNamingItAndTheEntryKeepsItsFile) {
  const std::vector<std::uint8_t> jpeg = testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/quad.jpg");
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Reason;  // in the refusal; null: the file is taken
  };
  const Case cases[] = {
      {"a,b.bmp", testsupport::MakeBmp8(8, 8), "comma"},
      {"notes.bmp", {'n', 'o', 't', 'e', 's'}, "neither a picture"},
      {"cut.jpg", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3)}, "neither a picture"},
      {"whole.jpg", jpeg, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    List({"/p/a.bmp,0,0,0,4,5,,Floating"});
    const std::string path = pictures.File(c.Name);
    testsupport::WriteBytes(path, c.Bytes);
    std::vector<std::string> seen;
    After(100, [&](HWND settings) { Press(settings, 103); });
    After(200, [&](HWND fileDialog) { Choose(fileDialog, path); });
    After(300, [&](HWND active) {
      seen.push_back(GetWindowString(active));
      if (c.Reason == nullptr) return;
      seen.push_back(GetDlgItemString(active, 21));
      Press(active, IDOK);
    });
    // The file dialog comes back; Cancel there keeps the old file.
    After(400, [&](HWND active) {
      if (c.Reason == nullptr) return;
      seen.push_back(GetWindowString(active));
      Press(active, IDCANCEL);
    });
    After(500, [&](HWND settings) { Press(settings, IDOK); });
    EXPECT_EQ(Run(1), IDOK);
    if (c.Reason == nullptr) {
      EXPECT_EQ(seen, (std::vector<std::string>{"Image Options"}));
      EXPECT_EQ(TheImageList.Entries[1], path + ",0,0,0,4,5,,Floating");
      continue;
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Unable to use this file");
    EXPECT_NE(seen[1].find("The file " + path + " "), std::string::npos) << seen[1];
    EXPECT_NE(seen[1].find(c.Reason), std::string::npos) << seen[1];
    EXPECT_EQ(seen[2], FILE_DIALOG_TITLE);
    EXPECT_EQ(TheImageList.Entries[1], "/p/a.bmp,0,0,0,4,5,,Floating");
  }
}

TEST_F(ImageSettingsDialogTest, TestStoresNothingAndLeavesTheEditedSettingsForTheTestPass) {
  List({"/p/m.avi,0,0,0,4,5"});
  TheShowSettings.IsMovie = true;
  After(100, [&](HWND settings) { Press(settings, 103); });
  After(200, [&](HWND fileDialog) { Choose(fileDialog, pictures.File("lake.bmp")); });
  After(300, [&](HWND settings) {
    SetDlgItemText(settings, 201, "9");
    Press(settings, 402);
  });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_TRUE(TheSession.SingleEntryTest);
  EXPECT_EQ(TheSession.RunMode, RUN_TEST_ENTRY);
  EXPECT_EQ(TheMakerState.ReturnIndex, 1);
  EXPECT_EQ(TheShowSettings.ImagePath, pictures.File("lake.bmp"));
  EXPECT_EQ(TheShowSettings.Seconds, 9);
  EXPECT_FALSE(TheShowSettings.IsMovie);  // a picture now: the test shows it as one
  EXPECT_EQ(TheImageList.Entries[1], "/p/m.avi,0,0,0,4,5");
  EXPECT_EQ(Key(1), "/p/m.avi,0,0,0,4,5");

  // Reopened after the test: the tested settings, not the stored entry; OK stores them.
  std::string seconds;
  After(100, [&](HWND settings) {
    seconds = GetDlgItemString(settings, 201);
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_EQ(seconds, "9");
  EXPECT_FALSE(TheSession.SingleEntryTest);
  EXPECT_EQ(Key(1).rfind(pictures.File("lake.bmp") + ",0,0,0,9,", 0), 0u) << Key(1);
}

TEST_F(ImageSettingsDialogTest, AMoviesTogglesArePaintedAsPlainBackground) {
  // Black pixels in the toggles' area: the ticks and the captions.
  auto blackInToggles = [](HWND settings) {
    int black = 0;
    for (int id = 701; id <= 709; ++id) {
      RECT r;
      GetWindowRect(GetDlgItem(settings, id), &r);
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) black += ScreenFramebuffer().Pixel(x, y) == 0;
      }
    }
    return black;
  };
  for (const char* path : {"/p/a.bmp", "/p/M.AVI"}) {
    List({std::string(path) + ",0,0,0,4,5,Flip,Floating"});
    int black = -1;
    After(200, [&](HWND settings) {
      black = blackInToggles(settings);
      Press(settings, IDCANCEL);
    });
    EXPECT_EQ(Run(1), IDCANCEL);
    if (std::string(path) == "/p/a.bmp") {
      EXPECT_GT(black, 50) << path;
    } else {
      EXPECT_EQ(black, 0) << path;
    }
  }
}

// A CONTROL.INI that cannot be written (here a directory, which stops
// root as well): Ok and Delete say so, naming the file and the reason,
// and the dialog stays with the list as it was.
TEST_F(ImageSettingsDialogTest, AnEntryOrADeleteTheProfileDoesNotTakeIsSaidAndTheDialogStays) {
  TheImageList.Entries[1] = "/p/a.bmp,0,0,0,1,1,Floating";
  TheImageList.Count = 1;
  const std::string ini = WindowsDirectory() + "CONTROL.INI";
  std::filesystem::create_directory(ini);
  std::vector<std::string> seen;
  const auto lookAtBox = [&](HWND box) {
    seen.push_back(GetWindowString(box) + " | " + GetDlgItemString(box, 21));
    Press(box, IDOK);
  };
  After(100, [&](HWND settings) { Press(settings, IDOK); });
  After(200, lookAtBox);
  After(300, [&](HWND settings) {
    seen.push_back(GetWindowString(settings));
    Press(settings, 401);
  });
  After(400, [&](HWND question) { Press(question, IDOK); });
  After(500, lookAtBox);
  After(600, [&](HWND settings) {
    seen.push_back(GetWindowString(settings));
    Press(settings, IDCANCEL);
  });
  EXPECT_EQ(Run(1), IDCANCEL);
  ASSERT_EQ(seen.size(), 4u);
  for (const std::size_t box : {0u, 2u}) {
    EXPECT_NE(seen[box].find("Settings not saved | "), std::string::npos) << seen[box];
    EXPECT_NE(seen[box].find("could not be written to " + ini + ": Is a directory."), std::string::npos) << seen[box];
  }
  EXPECT_EQ(seen[1], "Image Options");
  EXPECT_EQ(seen[3], "Image Options");
  EXPECT_EQ(TheImageList.Count, 1);
  EXPECT_EQ(TheImageList.Entries[1], "/p/a.bmp,0,0,0,1,1,Floating");
}

}  // namespace

namespace {

TEST_F(ImageSettingsDialogTest, FilesChosenTogetherForANewEntryBecomeEntriesOfItsSettingsInTheListsOrder) {
  Pictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
  List({"/p/first.bmp,0,0,0,1,1,Floating"});
  std::string shown;
  After(350, [&](HWND fileDialog) { ClickThenShiftDown(GetDlgItem(fileDialog, FILE_LIST), 1, 2); });
  After(450, [&](HWND fileDialog) {
    shown = GetDlgItemString(fileDialog, FILE_NAME_EDIT);
    Press(fileDialog, IDOK);
  });
  After(600, [&](HWND colour) { PickSecondBasicColour(colour); });
  After(800, [&](HWND settings) {
    Press(settings, 702);  // Twirl
    Press(settings, 705);  // Centered, instead of Floating
    SetDlgItemText(settings, 201, "7");
    SetDlgItemText(settings, 202, "20");
    Press(settings, IDOK);
  });
  EXPECT_EQ(Run(0), IDOK);
  EXPECT_EQ(shown, "b.bmp c.bmp d.bmp");
  const COLORREF c = BasicColor(1);
  const std::string settings = "," + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
                               std::to_string(GetBValue(c)) + ",7,20,,Twirl,Centered";
  ASSERT_EQ(TheImageList.Count, 4);
  for (int n = 2; n <= 4; ++n) {
    const std::string expected = pictures.File(std::string(1, static_cast<char>('a' + n - 1)) + ".bmp") + settings;
    EXPECT_EQ(TheImageList.Entries[static_cast<std::size_t>(n)], expected);
    EXPECT_EQ(Key(n), expected);
  }
  EXPECT_EQ(Key(5), "(none)");
}

TEST_F(ImageSettingsDialogTest, FilesBeyondTheFiftiethEntryAreLeftOutWithAMessageThatCountsThem) {
  Pictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
  List(std::vector<std::string>(MAX_IMAGES - 2, "/p/x.bmp,0,0,0,1,1,Floating"));
  std::vector<std::string> seen;
  After(350, [&](HWND fileDialog) { Choose(fileDialog, "a.bmp b.bmp c.bmp d.bmp"); });
  After(450, [&](HWND message) {
    seen = {GetWindowString(message), GetDlgItemString(message, 21)};
    Press(message, IDOK);
  });
  After(550, [&](HWND colour) { Press(colour, IDOK); });
  After(650, [&](HWND settings) { Press(settings, IDOK); });
  EXPECT_EQ(Run(0), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Unable to add every file",
                                            "The image list holds 50 entries: 2 files of those chosen did not fit "
                                            "and were left out."}));
  EXPECT_EQ(TheImageList.Count, MAX_IMAGES);
  EXPECT_EQ(EntryPath(TheImageList.Entries[49]), pictures.File("a.bmp"));
  EXPECT_EQ(EntryPath(TheImageList.Entries[50]), pictures.File("b.bmp"));
  EXPECT_EQ(Key(MAX_IMAGES + 1), "(none)");
}

TEST_F(ImageSettingsDialogTest, TheKindOfFileChosenLastIsOfferedAgainAndAnEntrysOwnDialogTakesOneFile) {
  Pictures({"a.bmp", "b.bmp"});
  testsupport::WriteBytes(pictures.File("sea.png"), testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/quad.png"));
  List({"/p/first.bmp,0,0,0,1,1,Floating"});
  std::vector<std::string> seen;
  After(100, [&](HWND settings) { Press(settings, 103); });
  After(200, [&](HWND fileDialog) {
    EXPECT_EQ(SendDlgItemMessage(fileDialog, FILE_LIST, LB_GETSELCOUNT, 0, 0), LB_ERR);  // one selection
    HWND types = GetDlgItem(fileDialog, FILE_TYPE_COMBO);
    SendMessage(types, CB_SETCURSEL, 1, 0);
    SendMessage(fileDialog, WM_COMMAND, static_cast<WPARAM>(FILE_TYPE_COMBO), CommandLParam(types, CBN_SELCHANGE));
    Choose(fileDialog, "sea.png");
  });
  After(300, [&](HWND settings) { Press(settings, 103); });
  After(400, [&](HWND fileDialog) {
    seen = {GetWindowString(GetDlgItem(fileDialog, FILE_TYPE_COMBO)), GetDlgItemString(fileDialog, FILE_NAME_EDIT)};
    Press(fileDialog, IDCANCEL);
  });
  After(500, [&](HWND settings) { Press(settings, IDOK); });
  EXPECT_EQ(Run(1), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"Photos (*.jpg;*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff)",
                                            "*.jpg;*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff"}));
  EXPECT_EQ(EntryPath(TheImageList.Entries[1]), pictures.File("sea.png"));
  EXPECT_NE(ControlIni().find("FileType=2\n"), std::string::npos) << ControlIni();
}

TEST_F(ImageSettingsDialogTest, WithNoFolderChosenYetTheFileDialogStartsInThePictures) {
  testsupport::TempDir home;
  std::filesystem::create_directories(home.Path() / "Pictures");
  testsupport::WriteBytes((home.Path() / "Pictures" / "own.bmp").string(), testsupport::MakeBmp8(8, 8));
  testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  testsupport::ScopedEnv picturesEnv("XDG_PICTURES_DIR", std::nullopt);
  testsupport::ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
  List({"/p/first.bmp,0,0,0,1,1,Floating"});
  std::vector<std::string> listed;
  After(100, [&](HWND settings) { Press(settings, 103); });
  After(200, [&](HWND fileDialog) {
    HWND list = GetDlgItem(fileDialog, FILE_LIST);
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[256] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      listed.push_back(text);
    }
    Press(fileDialog, IDCANCEL);
  });
  After(300, [&](HWND settings) { Press(settings, IDCANCEL); });
  Run(1);
  EXPECT_EQ(listed, (std::vector<std::string>{"own.bmp"}));
}

// "Current Image:" of a path too wide for its frame shows the path's end:
// the line drawn is "…" and one of the path's endings at folder
// boundaries, ending in the file's name; the entry keeps its path.
TEST_F(ImageSettingsDialogTest, ALongPathShowsItsEndInCurrentImage) {
  const std::string path = "/home/someone/a/rather/long/row/of/folders/Ferien Küste 2026/02 Möwe.jpg";
  const std::string entry = path + ",0,0,0,4,5,,Floating";
  List({entry});
  std::string drawn;
  After(200, [&](HWND settings) {
    HWND frame = GetDlgItem(settings, 803);
    RECT r;
    GetClientRect(frame, &r);
    HDC dc = GetDC(frame);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(frame, WM_GETFONT, 0, 0)));
    SIZE height{};
    GetTextExtentPoint(dc, "Ag", 2, &height);
    const RECT line{2, 20, r.right - 2, 20 + static_cast<int>(height.cy)};
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    auto pixels = [&] {
      std::vector<std::uint32_t> out;
      for (int y = line.top; y < line.bottom; ++y) {
        for (int x = line.left; x < line.right; ++x) out.push_back(ScreenFramebuffer().Pixel(origin.x + x, origin.y + y));
      }
      return out;
    };
    const std::vector<std::uint32_t> shown = pixels();
    // Each candidate drawn afresh on the line's grey, compared with what
    // the dialog drew.
    std::vector<std::string> candidates = {path};
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      candidates.push_back("\xE2\x80\xA6" + path.substr(slash));
    }
    SetBkColor(dc, RGB(192, 192, 192));
    for (const std::string& candidate : candidates) {
      FillRect(dc, &line, GetStockObject(LTGRAY_BRUSH));
      TextOut(dc, 5, 20, candidate.c_str(), static_cast<int>(candidate.size()));
      if (pixels() == shown) drawn = candidate;
    }
    ReleaseDC(frame, dc);
    Press(settings, IDCANCEL);
  });
  Run(1);
  EXPECT_NE(drawn, path);
  EXPECT_EQ(drawn.rfind("\xE2\x80\xA6", 0), 0u) << drawn;
  EXPECT_EQ(drawn.substr(drawn.size() - std::string("/02 Möwe.jpg").size()), "/02 Möwe.jpg") << drawn;
  EXPECT_EQ(TheImageList.Entries[1], entry);
}

}  // namespace
