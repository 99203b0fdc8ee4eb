// The framework's dialogs on the real dialog manager: a modal TDialog with
// control objects bound to its template, and TDlgWindow as an
// application's main window, with and without a class of its own.
#include "platform/owl/TApplication.h"
#include "platform/owl/TCheckBox.h"
#include "platform/owl/TDialog.h"
#include "platform/owl/TDlgWindow.h"
#include "platform/owl/TEdit.h"
#include "platform/owl/TFileDialog.h"
#include "platform/owl/TListBox.h"
#include "platform/owl/TStatic.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The overridden methods and the response handlers append to this one log. The tests compare the
// whole list, so the order of the calls is checked as well as their presence.
std::vector<std::string> events;

constexpr int EDIT = 100;
constexpr int CHECK = 101;
constexpr int LIST = 102;
constexpr int LABEL = 103;
constexpr int PING = 104;

DialogItemTemplate Item(int id, const char* cls, DWORD style, const char* text, int x, int y, int cx, int cy) {
  DialogItemTemplate item;
  item.Id = id;
  item.ClassName = cls;
  item.Style = style;
  item.Text = text;
  item.X = x;
  item.Y = y;
  item.Cx = cx;
  item.Cy = cy;
  return item;
}

// With an empty className the window gets the dialog manager's own class; with a name it gets that
// class, which must then be registered before the dialog can be made. The style leaves out
// WS_VISIBLE, so the template alone does not show the dialog.
DialogTemplate ProbeTemplate(const char* name, const char* className) {
  DialogTemplate d;
  d.Name = name;
  d.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  d.Caption = "Probe";
  d.ClassName = className;
  d.X = 10;
  d.Y = 10;
  d.Cx = 160;
  d.Cy = 100;
  d.Items = {
      Item(EDIT, "EDIT", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, "typed", 5, 5, 80, 12),
      Item(CHECK, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, "&Check", 5, 20, 60, 12),
      Item(LIST, "LISTBOX", LBS_NOTIFY | LBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP, "", 90, 5, 60, 50),
      Item(LABEL, "STATIC", SS_LEFT, "label", 5, 35, 60, 8),
      Item(PING, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "&Ping", 5, 60, 40, 14),
      Item(IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "&OK", 50, 80, 40, 14),
      Item(IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 100, 80, 40, 14),
  };
  return d;
}

class ProbeDialog : public TDialog {
 public:
  // The control objects are made before any window exists and carry just a template id. They are
  // bound to the template's windows while the dialog is being made, so their ids must match items
  // of "Probe".
  explicit ProbeDialog(TWindow* parent) : TDialog(parent, "Probe") {
    edit = new TEdit(this, EDIT);
    check = new TCheckBox(this, CHECK);
    list = new TListBox(this, LIST);
    label = new TStatic(this, LABEL);
    OnCommand(PING, [this](TMessage&) { events.push_back("ping " + edit->GetText()); });
  }
  // The controls are read and filled only after the base call; "setup typed label" shows that both
  // are bound by then. Indexes count from 0, so SetSelIndex(1) selects "two".
  void SetupWindow() override {
    TDialog::SetupWindow();
    events.push_back("setup " + edit->GetText() + " " + label->GetText());
    list->AddString("one");
    list->AddString("two");
    list->SetSelIndex(1);
    check->Check();
  }
  bool CanClose() override {
    events.push_back("canclose");
    return mayClose;
  }

  TEdit* edit;
  TCheckBox* check;
  TListBox* list;
  TStatic* label;
  // It starts out false, so the first OK is refused. The timer in the first test sets it to true,
  // and the next OK ends the dialog.
  bool mayClose = false;
};

class DialogTest : public testsupport::PlatformFixture {
 protected:
  // The template is registered after the reset, which would drop it again. CmdShow begins as
  // SW_HIDE, so a main window becomes visible only if something chooses another show command.
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ScreenFramebuffer().Resize(640, 480);
    ResetDialogTemplates();
    RegisterDialogTemplate(ProbeTemplate("Probe", ""));
    events.clear();
    CmdShow = SW_HIDE;
  }
  void TearDown() override {
    ResetDialogTemplates();
    PlatformFixture::TearDown();
  }
  // This only scripts input for a later time. Execute and MessageLoop do not return until the
  // window ends, so a test has to queue its keys before it calls them.
  void Key(std::uint64_t at, int vk) {
    Fake->Add(at, testsupport::KeyDownEvent(vk));
    Fake->Add(at, testsupport::KeyUpEvent(vk));
  }
  void AltKey(std::uint64_t at, int vk) {
    Fake->Add(at, testsupport::KeyDownEvent(vk, {.Alt = true}));
    Fake->Add(at, testsupport::KeyUpEvent(vk, {.Alt = true}));
  }
};

// The timer callback is a lambda without captures, as a plain function pointer requires, so it
// reaches the dialog through this pointer.
ProbeDialog* current = nullptr;

TEST_F(DialogTest, AModalDialogBindsItsControlsSetsUpAndEndsWithOkOnlyWhenItMayClose) {
  ProbeDialog dialog(nullptr);
  current = &dialog;
  // Enter (the default button, OK) is refused by CanClose; Alt+P presses
  // Ping; a timer looks at the controls and allows closing; Alt+O ends the
  // dialog.
  Key(100, VK_RETURN);
  AltKey(200, 'P');
  // At 300 the timer falls between Alt+P at 200 and Alt+O at 400. It kills itself by the id it is
  // handed, so it runs once.
  SetTimer(nullptr, 9, 300, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    current->mayClose = true;
    const int selected = current->list->GetSelIndex();
    events.push_back("check " + std::to_string(current->check->GetCheck()) + " sel " + std::to_string(selected) +
                     " " + current->list->GetString(selected) + " of " + std::to_string(current->list->GetCount()));
    current->list->ClearList();
    events.push_back("cleared " + std::to_string(current->list->GetCount()));
  });
  AltKey(400, 'O');
  EXPECT_EQ(dialog.Execute(), IDOK);
  // The two "canclose" entries are the refused Enter at 100 and the accepted Alt+O at 400. "ping
  // typed" between them proves that the dialog lived on after the refusal.
  EXPECT_EQ(events, (std::vector<std::string>{"setup typed label", "canclose", "ping typed",
                                              "check 1 sel 1 two of 2", "cleared 0", "canclose"}));
  // The dialog's window is gone and the object forgot it.
  EXPECT_EQ(dialog.HWindow, nullptr);
}

TEST_F(DialogTest, EscapeEndsAModalDialogWithCancelAndTheOwnerIsDisabledMeanwhile) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Owner";
  RegisterClass(wc);
  TWindow owner(nullptr, "owner");
  // The TWindow object is given a plain window by hand, since here it only has to serve as the
  // dialog's owner.
  owner.HWindow = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
  ProbeDialog dialog(&owner);
  // Both are static because the callback cannot capture locals. ownerEnabled starts as true, so
  // the later EXPECT_FALSE also proves that the timer ran inside the modal loop.
  static HWND ownerWindow = nullptr;
  static bool ownerEnabled = true;
  ownerWindow = owner.HWindow;
  SetTimer(nullptr, 1, 100, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(nullptr, id);
    ownerEnabled = IsWindowEnabled(ownerWindow) != 0;
  });
  Key(200, VK_ESCAPE);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner.HWindow));
  // Cancel ends the dialog without asking CanClose, which would have refused here.
  EXPECT_EQ(std::count(events.begin(), events.end(), "canclose"), 0);
  DestroyWindow(owner.HWindow);
  // The handle is cleared because its window is already destroyed and the object's destructor
  // still runs after this.
  owner.HWindow = nullptr;
}

// A dialog as the main window, with a class of its own or the dialog
// manager's; Ping ends it.
class MainDialog : public TDlgWindow {
 public:
  explicit MainDialog(const char* resource) : TDlgWindow(nullptr, resource) {
    OnCommand(PING, [this](TMessage&) {
      events.push_back("ping");
      EndDlg(IDOK);
    });
    // The handler's Result is what SendMessage returns to the caller, 55 here.
    OnMessage(WM_USER + 5, [](TMessage& msg) { msg.Result = 55; });
  }
  // This name takes effect only with a template that names the same class. With "Probe" the window
  // still has DIALOG_CLASS_NAME, whatever this returns.
  const char* GetClassName() override { return "MainDialogClass"; }
  // The base fills in the class first, including the extra window bytes a dialog class needs, and
  // the style is added with |= so that the base's own bits stay.
  void GetWindowClass(WNDCLASS& wc) override {
    TDlgWindow::GetWindowClass(wc);
    wc.style |= CS_SAVEBITS;
  }
  void SetupWindow() override {
    TDlgWindow::SetupWindow();
    events.push_back("setup " + GetWindowClassName(HWindow));
    CmdShow = SW_SHOW;
  }
};

class MainDialogApplication : public TApplication {
 public:
  explicit MainDialogApplication(const char* resource) : TApplication("Probe"), resource_(resource) {}
  // The application takes over the object; Done deletes it.
  void InitMainWindow() override { MainWindow = new MainDialog(resource_); }

 private:
  // Only the pointer is kept, so the text must outlive the application; the test passes string
  // literals.
  const char* resource_;
};

TEST_F(DialogTest, ADialogWindowIsTheMainWindowWithOrWithoutAClassOfItsOwn) {
  RegisterDialogTemplate(ProbeTemplate("OwnClass", "MainDialogClass"));
  struct Case {
    const char* Resource;
    const char* ClassSeen;
  };
  const Case cases[] = {{"OwnClass", "MainDialogClass"}, {"Probe", DIALOG_CLASS_NAME}};
  // The time carries over from case to case, so the second key comes at 2000, after the first
  // case's 1000.
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    events.clear();
    MainDialogApplication app(c.Resource);
    ASSERT_TRUE(app.Start()) << c.Resource;
    HWND window = app.MainWindow->HWindow;
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(SendMessage(window, WM_USER + 5, 0, 0), 55) << c.Resource;
    // The dialog keyboard interface reaches the main window: Alt+P.
    at += 1000;
    AltKey(at, 'P');
    app.MessageLoop();
    EXPECT_FALSE(IsWindow(window)) << c.Resource;
    app.Done();
    EXPECT_EQ(events, (std::vector<std::string>{std::string("setup ") + c.ClassSeen, "ping"})) << c.Resource;
  }
  WNDCLASS wc;
  // The class stays registered after its window is gone, so it can still be examined here.
  ASSERT_TRUE(GetClassInfo(nullptr, "MainDialogClass", &wc));
  EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
  EXPECT_TRUE(wc.style & CS_SAVEBITS);
}

class ProbeFileDialog : public TFileDialog {
 public:
  ProbeFileDialog(Variant variant, std::string* path) : TFileDialog(nullptr, variant, path) {}
  // The list is counted after the base call, which has filled it by then. The type box's text is
  // saved in a static member because the window no longer exists once Execute returns.
  void SetupWindow() override {
    TFileDialog::SetupWindow();
    events.push_back(GetWindowTitle(HWindow) + " lists " +
                     std::to_string(SendDlgItemMessage(HWindow, FILE_LIST_ID, LB_GETCOUNT, 0, 0)));
    TypeShown = GetWindowString(GetDlgItem(HWindow, FILE_TYPE_ID));
  }
  static constexpr int FILE_LIST_ID = 102;
  static constexpr int FILE_TYPE_ID = 1136;
  static inline std::string TypeShown;
};

TEST_F(DialogTest, TheFileDialogIsSetUpWithItsListsFilledAndGivesThePathOnlyOnOk) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir.File("LAKE.BMP"), "x");
  testsupport::WriteText(dir.File("notes.txt"), "x");
  // The path is both input and output: its mask picks the files to list, here one of the two, and
  // Cancel must leave it as it was.
  std::string path = dir.File("*.bmp");
  Key(300, VK_ESCAPE);
  EXPECT_EQ(ProbeFileDialog(TFileDialog::OPEN, &path).Execute(), IDCANCEL);
  EXPECT_EQ(path, dir.File("*.bmp"));
  path = dir.File("LAKE.BMP");
  Key(600, VK_RETURN);
  EXPECT_EQ(ProbeFileDialog(TFileDialog::SAVE, &path).Execute(), IDOK);
  EXPECT_EQ(path, dir.File("LAKE.BMP"));
  EXPECT_EQ(events, (std::vector<std::string>{"File Open lists 1", "File Save As lists 1"}));
}

// A filter of types fills the dialog's type box and starts it on
// FilterIndex, whose mask lists the files; OK gives the index back.
TEST_F(DialogTest, TheFileDialogTakesAFilterOfTypes) {
  testsupport::TempDir dir;
  for (const char* name : {"LAKE.BMP", "tree.bmp", "notes.txt"}) testsupport::WriteText(dir.File(name), "x");
  // Indexes count from 1. "*.txt" matches notes.txt alone, while "*.bmp;*.dib" matches LAKE.BMP
  // and tree.bmp, since case does not matter.
  const struct {
    int Index;
    const char* Seen;
  } cases[] = {{1, "File Open lists 1 of Text files"}, {2, "File Open lists 2 of Bitmaps"}};
  std::uint64_t at = 0;
  for (const auto& c : cases) {
    events.clear();
    std::string path = dir.File("LAKE.BMP");
    ProbeFileDialog dialog(TFileDialog::OPEN, &path);
    dialog.Filter = {{"Text files", "*.txt"}, {"Bitmaps", "*.bmp;*.dib"}};
    dialog.FilterIndex = c.Index;
    Key(at += 300, VK_RETURN);
    EXPECT_EQ(dialog.Execute(), IDOK);
    // OK gives back the path that was put in, even in the first case, where the filter does not
    // list that file.
    EXPECT_EQ(path, dir.File("LAKE.BMP"));
    EXPECT_EQ(dialog.FilterIndex, c.Index);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0] + " of " + ProbeFileDialog::TypeShown, c.Seen);
  }
}

// Failure shows differently in the two kinds: the modal Execute returns -1, and Create returns
// false.
TEST_F(DialogTest, AMissingTemplateMakesNoDialog) {
  TDialog missing(nullptr, "NoSuchDialog");
  EXPECT_EQ(missing.Execute(), -1);
  MainDialog main("NoSuchDialog");
  EXPECT_FALSE(main.Create());
}

}  // namespace
