#include "platform/commdlg/CommDlg.h"

#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "tests/platform/commdlg/DialogScript.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace commdlgtest {
namespace {

class FileDialogTest : public ScriptedDialogFixture {
 protected:
  void SetUp() override {
    ScriptedDialogFixture::SetUp();
    Dir = Temp.Path().string();
    for (const char* name : {"LAKE.BMP", "tree.bmp", "notes.txt", ".hidden.bmp", "Sub/inner.bmp", ".cache/x.bmp"}) {
      std::filesystem::create_directories((Temp.Path() / name).parent_path());
      testsupport::WriteText(Temp.File(name), "x");
    }
  }
  // Runs the dialog on initial text; returns its answer, the buffer in Path.
  BOOL Run(const std::string& initial, bool save = false, DWORD size = 512) {
    Buffer.assign(size, '\0');
    initial.copy(Buffer.data(), std::min<std::size_t>(initial.size(), size - 1));
    Ofn.hwndOwner = Owner;
    Ofn.lpstrFile = Buffer.data();
    Ofn.nMaxFile = size;
    StartSteps();
    const BOOL result = save ? GetSaveFileName(&Ofn) : GetOpenFileName(&Ofn);
    Path = Buffer.data();
    return result;
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

  testsupport::TempDir Temp;
  std::string Dir;
  OPENFILENAME Ofn;
  std::vector<char> Buffer;
  std::string Path;
};

TEST_F(FileDialogTest, MaskFillsTheListsAndOkReturnsTheFullPathOfAClickedFile) {
  Then([&](HWND dialog) {
    EXPECT_EQ(GetWindowString(dialog), "Open");
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{"LAKE.BMP", "tree.bmp"}));
    EXPECT_EQ(Lines(Item(dialog, FILE_DIRECTORY_LIST)), (std::vector<std::string>{"[..]", "[Sub]"}));
    const std::string shown = GetDlgItemString(dialog, FILE_DIRECTORY);
    const std::string tail = Dir.substr(Dir.rfind('/'));
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "*.bmp");
    RECT line;
    SendMessage(Item(dialog, FILE_LIST), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
    Click(Item(dialog, FILE_LIST), line.left + 5, line.top + 2);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "tree.bmp");
    Key(VK_RETURN);
  });
  EXPECT_TRUE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(Path, Dir + "/tree.bmp");
  EXPECT_EQ(Ofn.nFileOffset, Dir.size() + 1);
  EXPECT_EQ(std::string(Path.c_str() + Ofn.nFileExtension), "bmp");
}

TEST_F(FileDialogTest, ChangesDirectoryByTypingByMaskAndByDoubleClick) {
  Then([&](HWND) {
    Type("Sub");
    Key(VK_RETURN);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{"inner.bmp"}));
    EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "*.bmp");  // the mask stays
    Type("../*.TXT");
    Key(VK_RETURN);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(Lines(Item(dialog, FILE_DIRECTORY_LIST)), (std::vector<std::string>{"[..]", "[Sub]"}));
    // Hidden files and directories when the mask asks for them.
    Type(".*");
    Key(VK_RETURN);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{".hidden.bmp"}));
    EXPECT_EQ(Lines(Item(dialog, FILE_DIRECTORY_LIST)), (std::vector<std::string>{"[..]", "[.cache]", "[Sub]"}));
    Type("*.bmp");
    Key(VK_RETURN);
  });
  Then([&](HWND dialog) {
    RECT line;
    SendMessage(Item(dialog, FILE_DIRECTORY_LIST), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
    DoubleClick(Item(dialog, FILE_DIRECTORY_LIST), line.left + 5, line.top + 2);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{"inner.bmp"}));
    RECT line;
    SendMessage(Item(dialog, FILE_LIST), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    DoubleClick(Item(dialog, FILE_LIST), line.left + 5, line.top + 2);
  });
  EXPECT_TRUE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(StepsRun(), 6);
  EXPECT_EQ(Path, Dir + "/Sub/inner.bmp");
}

TEST_F(FileDialogTest, SeveralFilesChosenInTheListComeBackAsTheirDirectoryAndNames) {
  testsupport::WriteText(Temp.File("my photo.bmp"), "x");
  Ofn.Flags = OFN_ALLOWMULTISELECT;
  Then([&](HWND dialog) {
    EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), (std::vector<std::string>{"LAKE.BMP", "my photo.bmp", "tree.bmp"}));
    RECT line;
    SendMessage(Item(dialog, FILE_LIST), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    Click(Item(dialog, FILE_LIST), line.left + 5, line.top + 2);
    ShiftKey(VK_DOWN);
    ShiftKey(VK_DOWN);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "LAKE.BMP \"my photo.bmp\" tree.bmp");
    Key(VK_RETURN);
  });
  EXPECT_TRUE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(std::string(Buffer.data(), Dir.size() + 32), Dir + std::string("\0LAKE.BMP\0my photo.bmp\0tree.bmp\0\0", 32));
  EXPECT_EQ(Ofn.nFileOffset, Dir.size() + 1);
}

TEST_F(FileDialogTest, WithSeveralAllowedTheTypedTextNamesOneFileOrSeveral) {
  testsupport::WriteText(Temp.File("my photo.bmp"), "x");
  Ofn.Flags = OFN_ALLOWMULTISELECT;
  struct Case {
    const char* Typed;
    std::string Answer;  // empty: refused, the dialog stays
  };
  const Case cases[] = {
      {"tree.bmp", "/tree.bmp"},
      {"\"my photo.bmp\"", "/my photo.bmp"},
      {"my photo.bmp", "/my photo.bmp"},  // the whole text names a file
      {"tree.bmp  \"my photo.bmp\"", std::string("\0tree.bmp\0my photo.bmp\0\0", 25)},
      {"tree.bmp missing.bmp", ""},
      {"tree.bmp Sub/inner.bmp", ""},  // not one directory
  };
  for (const Case& c : cases) {
    bool refused = false;
    HWND dialogSeen = nullptr;
    Then([&](HWND dialog) {
      dialogSeen = dialog;
      Type(c.Typed);
      Key(VK_RETURN);
    });
    Then([&](HWND active) {
      refused = active != dialogSeen && IsWindow(dialogSeen);  // a message box over the dialog
      if (refused) Key(VK_RETURN);
    });
    Then([&](HWND) { Key(VK_ESCAPE); });
    const BOOL chosen = Run(Dir + "/*.bmp");
    EXPECT_EQ(refused, c.Answer.empty()) << c.Typed;
    if (c.Answer.empty()) continue;
    EXPECT_TRUE(chosen) << c.Typed;
    EXPECT_EQ(std::string(Buffer.data(), Dir.size() + c.Answer.size()), Dir + c.Answer) << c.Typed;
  }
}

TEST_F(FileDialogTest, TheInitialExtensionIsAppendedToANameWithout) {
  struct Case {
    const char* Typed;
    const char* Returned;
  };
  const Case cases[] = {{"newsaver", "newsaver.scr"}, {"other.bin", "other.bin"}, {"Sub/deep", "Sub/deep.scr"}};
  for (const Case& c : cases) {
    Then([&](HWND dialog) {
      EXPECT_EQ(GetWindowString(dialog), "Save As");
      EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "gmtest.scr");
      Type(c.Typed);
      Key(VK_RETURN);
    });
    EXPECT_TRUE(Run(Dir + "/gmtest.scr", true));
    EXPECT_EQ(Path, Dir + "/" + c.Returned);
  }
}

TEST_F(FileDialogTest, CancelLeavesTheBufferAndATitleReplacesTheCaption) {
  Ofn.lpstrTitle = "Select a .BMP (image) or .AVI (movie) file...";
  Then([&](HWND dialog) {
    EXPECT_EQ(GetWindowString(dialog), "Select a .BMP (image) or .AVI (movie) file...");
    Type("LAKE.BMP");
    Key(VK_ESCAPE);
  });
  EXPECT_FALSE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(Path, Dir + "/*.bmp");
  EXPECT_TRUE(IsWindowEnabled(Owner));
}

// What cannot be done is said in a message box over the dialog, which
// stays open: a directory that cannot be read, a missing directory, a
// name too long for the file system, a path too long for the buffer.
TEST_F(FileDialogTest, ProblemsAreToldAndTheDialogStaysOpen) {
  const std::string longName(300, 'n');
  struct Case {
    const char* Typed;
    DWORD BufferSize;
  };
  const DWORD roomy = 4096;
  const DWORD tight = static_cast<DWORD>(Dir.size() + 20);
  const Case cases[] = {{"missing/*.bmp", roomy},
                        {"missing/file.bmp", roomy},
                        {longName.c_str(), roomy},
                        {"a-rather-long-name-for-its-buffer.bmp", tight}};
  for (const Case& c : cases) {
    const char* text = c.Typed;
    HWND dialogSeen = nullptr;
    Then([&, text](HWND dialog) {
      dialogSeen = dialog;
      Type(text);
      Key(VK_RETURN);
    });
    Then([&](HWND box) {
      EXPECT_NE(box, dialogSeen) << text;  // a message box is up
      EXPECT_TRUE(IsWindow(dialogSeen));
      Key(VK_RETURN);
    });
    Then([&](HWND dialog) {
      // The box is gone and the dialog is active again.
      EXPECT_EQ(dialog, dialogSeen);
      EXPECT_TRUE(IsWindowEnabled(dialogSeen));
      Key(VK_ESCAPE);
    });
    EXPECT_FALSE(Run(Dir + "/*.bmp", false, c.BufferSize));
    EXPECT_EQ(StepsRun(), 3) << text;
  }
}

// A starting directory that is gone (a remembered one, say) is said once,
// and the dialog shows the nearest directory above it.
TEST_F(FileDialogTest, AStartingDirectoryThatIsGoneFallsBackToTheOneAbove) {
  HWND dialogSeen = nullptr;
  Then([&](HWND box) {
    EXPECT_EQ(GetWindowString(box), "Save As");  // the box, with the dialog's caption
    Key(VK_RETURN);
  });
  Then([&](HWND dialog) {
    dialogSeen = dialog;
    EXPECT_EQ(Lines(GetDlgItem(dialog, FILE_DIRECTORY_LIST)), (std::vector<std::string>{"[..]", "[Sub]"}));
    Type("saver");
    Key(VK_RETURN);
  });
  EXPECT_TRUE(Run(Dir + "/gone/deeper/gmtest.scr", true));
  EXPECT_NE(dialogSeen, nullptr);
  EXPECT_EQ(Path, Dir + "/saver.scr");
}

// Without a directory in the initial text the dialog starts in
// lpstrInitialDir; without a mask there, the filter's chosen mask is used.
// The type box shows the filter's descriptions, on the type of the mask in
// force when the filter has it, else on nFilterIndex's.
TEST_F(FileDialogTest, InitialDirectoryAndFilter) {
  static const char FILTER[] = "Text\0*.txt\0Bitmaps\0*.BMP\0";
  struct Case {
    const char* Initial;
    const char* Filter;
    DWORD Index;
    std::vector<std::string> Files;
    const char* Edit;
    const char* Type;
  };
  const Case cases[] = {
      {"*.txt", nullptr, 0, {"notes.txt"}, "*.txt", ""},
      {"", FILTER, 2, {"LAKE.BMP", "tree.bmp"}, "*.BMP", "Bitmaps"},
      {"", FILTER, 0, {"notes.txt"}, "*.txt", "Text"},  // 0 takes the first
      {"", FILTER, 3, {"notes.txt"}, "*.txt", "Text"},  // and so does one past the end
      {"picture", FILTER, 2, {"LAKE.BMP", "tree.bmp"}, "picture", "Bitmaps"},
      {"*.bmp", FILTER, 1, {"LAKE.BMP", "tree.bmp"}, "*.bmp", "Bitmaps"},  // the mask's own type
      {"*.b?p", FILTER, 1, {"LAKE.BMP", "tree.bmp"}, "*.b?p", "Text"},    // a mask of no type
  };
  for (const Case& c : cases) {
    Ofn.lpstrInitialDir = Dir.c_str();
    Ofn.lpstrFilter = c.Filter;
    Ofn.nFilterIndex = c.Index;
    Then([&](HWND dialog) {
      EXPECT_EQ(Lines(Item(dialog, FILE_LIST)), c.Files) << c.Initial;
      EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), c.Edit);
      HWND types = Item(dialog, FILE_TYPE_COMBO);
      EXPECT_EQ(GetWindowString(types), c.Type) << c.Initial;
      EXPECT_EQ(SendMessage(types, CB_GETCOUNT, 0, 0), c.Filter ? 2 : 0);
      EXPECT_EQ(IsWindowEnabled(types) != FALSE, c.Filter != nullptr);
      Key(VK_ESCAPE);
    });
    EXPECT_FALSE(Run(c.Initial));
  }
}

// Choosing a type in the box lists the files of its mask in the same
// directory and puts the mask in the name edit; OK tells which type was
// chosen last.
TEST_F(FileDialogTest, ChoosingATypeListsItsFiles) {
  for (const char* name : {"photo.jpg", "shot.PNG", "clip.mkv"}) testsupport::WriteText(Temp.File(name), "x");
  static const char FILTER[] = "Bitmaps (*.bmp)\0*.bmp\0Photos (*.jpg;*.png)\0*.jpg;*.png\0"
                               "Movies (*.mkv)\0*.mkv\0All files (*.*)\0*.*\0";
  Ofn.lpstrFilter = FILTER;
  Ofn.nFilterIndex = 3;
  HWND types = nullptr;
  auto list = [&](HWND dialog) { return Lines(Item(dialog, FILE_LIST)); };
  Then([&](HWND dialog) {
    types = Item(dialog, FILE_TYPE_COMBO);
    EXPECT_EQ(GetWindowString(types), "Bitmaps (*.bmp)");  // the initial mask's type, not the index's
    EXPECT_EQ(list(dialog), (std::vector<std::string>{"LAKE.BMP", "tree.bmp"}));
    AltKey('T');  // the label's mnemonic leads to the box
  });
  Then([&](HWND) {
    EXPECT_EQ(GetFocus(), types);
    Key(VK_F4);
  });
  Then([&](HWND) {
    // Esc closes the dropped list, not the dialog.
    EXPECT_TRUE(SendMessage(types, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_ESCAPE);
  });
  Then([&](HWND dialog) {
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(SendMessage(types, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetWindowString(types), "Bitmaps (*.bmp)");
    Key(VK_DOWN);
  });
  Then([&](HWND dialog) {
    EXPECT_EQ(GetWindowString(types), "Photos (*.jpg;*.png)");
    EXPECT_EQ(list(dialog), (std::vector<std::string>{"photo.jpg", "shot.PNG"}));
    EXPECT_EQ(GetDlgItemString(dialog, FILE_NAME_EDIT), "*.jpg;*.png");
    EXPECT_NE(GetDlgItemString(dialog, FILE_DIRECTORY).find(Dir.substr(Dir.rfind('/'))), std::string::npos);
    RECT box;
    GetClientRect(types, &box);
    Click(types, box.right - 5, box.bottom / 2);  // the arrow button drops the list
  });
  Then([&](HWND dialog) {
    ASSERT_TRUE(SendMessage(types, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(list(dialog).size(), 2u);  // nothing changes until a type is chosen
    RECT box;
    GetWindowRect(types, &box);
    HWND dropped = WindowFromPoint(POINT{box.left + 10, box.bottom + 3});
    RECT line;
    ASSERT_EQ(SendMessage(dropped, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&line)), 0);
    Click(dropped, line.left + 10, line.top + 2);
  });
  Then([&](HWND dialog) {
    EXPECT_FALSE(SendMessage(types, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(list(dialog), std::vector<std::string>{"clip.mkv"});
    Key(VK_UP);  // Photos again, the focus still on the box
  });
  Then([&](HWND dialog) {
    RECT line;
    SendMessage(Item(dialog, FILE_LIST), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    Click(Item(dialog, FILE_LIST), line.left + 5, line.top + 2);
  });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(Path, Dir + "/photo.jpg");
  EXPECT_EQ(Ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, HookSeesTheDialogAfterItsListsAreFilled) {
  static int filesAtInit = -1;
  static LPARAM dataAtInit = 0;
  Ofn.Flags = OFN_ENABLEHOOK;
  Ofn.lCustData = 42;
  Ofn.lpfnHook = [](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> UINT {
    if (message == WM_INITDIALOG) {
      filesAtInit = static_cast<int>(SendDlgItemMessage(dialog, FILE_LIST, LB_GETCOUNT, 0, 0));
      dataAtInit = reinterpret_cast<OPENFILENAME*>(lParam)->lCustData;
    }
    return 0;
  };
  Then([&](HWND) { Key(VK_ESCAPE); });
  EXPECT_FALSE(Run(Dir + "/*.bmp"));
  EXPECT_EQ(filesAtInit, 2);
  EXPECT_EQ(dataAtInit, 42);
}

}  // namespace
}  // namespace commdlgtest
