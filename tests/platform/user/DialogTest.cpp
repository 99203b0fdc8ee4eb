// The dialog manager: templates and dialog units, making dialogs, the modal
// loop, and the item helpers.
#include "platform/user/Dialog.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "tests/platform/user/DialogFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::DialogFixture;

// The base units by their definition: the letters' average width, rounded
// up, and the cell height.
SIZE MetricsOf(HFONT font) {
  // A memory device context is enough for measuring. The old font is selected back before
  // DeleteDC, so the caller may delete its font afterwards.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE letters;
  GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The division is rounded up by hand: a total of 364 pixels gives 7, and 365 gives 7 with
  // remainder 1, so 8.
  const int average = static_cast<int>(letters.cx / 52);
  const int remainder = static_cast<int>(letters.cx % 52);
  return SIZE{average + (remainder > 0 ? 1 : 0), tm.tmHeight};
}

// Gives the width in pixels of a text as the font really draws it, to compare with the room a
// template leaves for it.
int TextWidth(HFONT font, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size;
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return static_cast<int>(size.cx);
}

class DialogTest : public DialogFixture {};

TEST_F(DialogTest, BaseUnitsAreTheDialogFontsAverageWidthAndHeight) {
  const SIZE system = MetricsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  // A null name, an empty name and "System" all lead to the system font.
  EXPECT_EQ(DialogBaseUnits(nullptr, 0), system);
  EXPECT_EQ(DialogBaseUnits("", 0), system);
  EXPECT_EQ(DialogBaseUnits("System", 10), system);

  // 8 points on the 96-dpi screen: a character height of 11 pixels.
  HFONT sans = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  const SIZE sans8 = MetricsOf(sans);
  DeleteObject(sans);
  EXPECT_EQ(DialogBaseUnits("MS Sans Serif", 8), sans8);
  EXPECT_EQ(DialogBaseUnits("s", 8), sans8);  // the resources' short name for it
  EXPECT_EQ(DialogBaseUnits("ms sans serif", 8), sans8);
  EXPECT_NE(DialogBaseUnits("MS Sans Serif", 8), system);
  const SIZE sans12 = DialogBaseUnits("Arial", 12);
  EXPECT_GT(sans12.cy, sans8.cy);
  EXPECT_GT(sans12.cx, sans8.cx);

  // The program's texts fit the widths its templates give them.
  HFONT sans10 = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  // 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels, hence the 13 above. The minus sign asks
  // for character height instead of cell height.
  const SIZE base10 = DialogBaseUnits("s", 10);
  // A horizontal dialog unit is a quarter of the base width. With a base width of 7, for example,
  // 93 units are 93 * 7 / 4 = 162 pixels. The product is taken first so that only the final result
  // is cut down.
  EXPECT_LE(TextWidth(sans10, "Save as New Screensaver"), 93 * base10.cx / 4);
  EXPECT_LE(TextWidth(sans10, "<Click here to add an image to the list>"), 144 * base10.cx / 4);
  DeleteObject(sans10);
  // A check box's label beside its 12-pixel square.
  HFONT sans8font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  // The 16 pixels are the square's 12 and a gap of 4 before the label.
  EXPECT_LE(TextWidth(sans8font, "Password Protected") + 16, 74 * DialogBaseUnits("Helv", 8).cx / 4);
  DeleteObject(sans8font);
}

TEST_F(DialogTest, TemplateUnitsBecomePixelsOfTheDialogsFont) {
  struct Case {
    const char* Font;
    int Points;
  };
  const Case cases[] = {{"", 0}, {"MS Sans Serif", 8}, {"Arial", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Font);
    DialogTemplate t = Template("Units", WS_POPUP | DS_MODALFRAME, {{IDOK, "BUTTON", BS_PUSHBUTTON, "OK", 10, 20, 40, 14}});
    t.FontName = c.Font;
    t.FontPoints = c.Points;
    t.X = 8;
    t.Y = 16;
    t.Cx = 200;
    t.Cy = 100;
    // Each round registers "Units" again, and the new template replaces the one before.
    RegisterDialogTemplate(t);
    const SIZE base = DialogBaseUnits(c.Font, c.Points);
    HWND dialog = CreateDialog(nullptr, "Units", nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    RECT client, window, button;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    // Cx and Cy describe the client area, not the whole window. With base units of 8 by 16 it
    // would be 200 * 8 / 4 = 400 by 100 * 16 / 8 = 200 pixels.
    EXPECT_EQ(client, (RECT{0, 0, 200 * base.cx / 4, 100 * base.cy / 8}));
    // The modal frame lies round the client area; the position is the window's.
    EXPECT_EQ(window.left, 8 * base.cx / 4);
    EXPECT_EQ(window.top, 16 * base.cy / 8);
    EXPECT_EQ(window.right - window.left, client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(window.bottom - window.top, client.bottom + 2 * GetSystemMetrics(SM_CYDLGFRAME));
    HWND ok = GetDlgItem(dialog, IDOK);
    GetWindowRect(ok, &button);
    // GetWindowRect gives screen coordinates, while the template places items relative to the
    // dialog's client area, so the corner is converted before comparing.
    POINT corner{button.left, button.top};
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(corner, (POINT{10 * base.cx / 4, 20 * base.cy / 8}));
    EXPECT_EQ(button.right - button.left, 50 * base.cx / 4 - 10 * base.cx / 4);
    // The edges are converted separately and then subtracted, which can differ by a pixel from
    // converting the size. With a base height of 13, the edges 34 and 20 become 55 and 32, so the
    // height is 23, while 14 units alone would give 22.
    EXPECT_EQ(button.bottom - button.top, 34 * base.cy / 8 - 20 * base.cy / 8);
    // The rectangle holds the button's edges in dialog units: 10 + 40 = 50 and 20 + 14 = 34.
    // MapDialogRect must round as the dialog manager did when it placed the button.
    RECT units{10, 20, 50, 34};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units, (RECT{corner.x, corner.y, corner.x + button.right - button.left,
                           corner.y + button.bottom - button.top}));
    // Every control is a visible child and has the dialog's font.
    EXPECT_TRUE(GetWindowStyle(ok) & WS_CHILD);
    EXPECT_TRUE(GetWindowStyle(ok) & WS_VISIBLE);
    EXPECT_EQ(SendMessage(ok, WM_GETFONT, 0, 0), SendMessage(dialog, WM_GETFONT, 0, 0));
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTest, TemplatesAreFoundWithoutRegardToCaseAndReplacedByName) {
  RegisterDialogTemplate(Template("ConfigDialog", WS_POPUP, {}));
  ASSERT_NE(FindDialogTemplate("configdialog"), nullptr);
  DialogTemplate again = Template("CONFIGDIALOG", WS_POPUP, {});
  again.Caption = "second";
  RegisterDialogTemplate(again);
  // The template is looked up afresh after the second registration, under the first spelling, to
  // show that both names mean one entry.
  EXPECT_EQ(FindDialogTemplate("ConfigDialog")->Caption, "second");
  EXPECT_EQ(FindDialogTemplate("Other"), nullptr);
  ResetDialogTemplates();
  EXPECT_EQ(FindDialogTemplate("ConfigDialog"), nullptr);
}

TEST_F(DialogTest, TemplatesThatCannotMakeADialogAreReportedAndMakeNone) {
  struct Case {
    const char* Name;
    const char* DialogClass;
    const char* Font;
    const char* ItemClass;
    const char* Report;
  };
  const Case cases[] = {
      {"NoSuch", "", "", "BUTTON", "no such dialog template"},
      {"BadFont", "", "Wingdings Fancy", "BUTTON", "unknown font \"Wingdings Fancy\""},
      {"BadControl", "", "", "SCROLLBAR3D", "unknown class \"SCROLLBAR3D\""},
      {"BadClass", "NotRegistered", "", "BUTTON", "unknown window class \"NotRegistered\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // "NoSuch" is never registered, so its other columns are not used.
    if (std::string(c.Name) != "NoSuch") {
      DialogTemplate t = Template(c.Name, WS_POPUP | WS_VISIBLE, {{IDOK, c.ItemClass, 0, "OK", 0, 0, 40, 14}});
      t.ClassName = c.DialogClass;
      t.FontName = c.Font;
      t.FontPoints = 8;
      // An unknown font is reported as soon as the template is registered.
      testing::internal::CaptureStderr();
      RegisterDialogTemplate(t);
      const std::string atStart = testing::internal::GetCapturedStderr();
      // Both sides are booleans: the report must appear exactly when the case names a font. The
      // other mistakes are reported only when a dialog is made.
      EXPECT_EQ(atStart.find("unknown font") != std::string::npos, std::string(c.Font) != "") << atStart;
    }
    // The count is taken first so that a half-made dialog left behind by a failed attempt would
    // show up at the end.
    const int windowsBefore = CountTopLevelWindows();
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDialog(nullptr, c.Name, nullptr, nullptr), nullptr);
    // Failure is -1 here and null from CreateDialog. Both calls write into the same captured
    // report.
    EXPECT_EQ(DialogBox(nullptr, c.Name, nullptr, nullptr), -1);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(std::string("\"") + c.Name + "\""), std::string::npos) << report;
    EXPECT_NE(report.find(c.Report), std::string::npos) << report;
    EXPECT_EQ(CountTopLevelWindows(), windowsBefore);
  }
}

// WM_INITDIALOG: what it got, and the focus it leaves.
HWND initFocusParam = nullptr;
LPARAM initParam = 0;
// Returning TRUE lets the dialog manager put the focus on the control named in wParam; FALSE would
// mean that the procedure had set the focus itself.
BOOL RecordInit(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  initFocusParam = reinterpret_cast<HWND>(wParam);
  initParam = lParam;
  return TRUE;
}

TEST_F(DialogTest, InitDialogGetsTheParamAndTheFirstTabStopGetsTheFocus) {
  RegisterDialogTemplate(Template("Init", WS_POPUP, {{-1, "STATIC", SS_LEFT, "&Name:", 4, 4, 40, 8},
                                                     {100, "EDIT", WS_TABSTOP | WS_BORDER, "", 50, 4, 80, 12},
                                                     {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 4, 30, 40, 14}}));
  HWND dialog = CreateDialogParam(nullptr, "Init", nullptr, RecordInit, 1234);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(initParam, 1234);
  // The label comes first in the template but has no WS_TABSTOP, so the edit is the first
  // candidate.
  EXPECT_EQ(initFocusParam, GetDlgItem(dialog, 100));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 100));
  // Without WS_VISIBLE in the template a modeless dialog waits to be shown.
  EXPECT_FALSE(IsWindowVisible(dialog));
  // The low word is the default button's id, and the high word is the mark that there is one.
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ItemHelpersReachControlsById) {
  RegisterDialogTemplate(Template("Items", WS_POPUP, {{100, "EDIT", WS_TABSTOP, "start", 0, 0, 80, 12},
                                                      {101, "BUTTON", BS_AUTOCHECKBOX, "&Check", 0, 20, 80, 12}}));
  HWND dialog = CreateDialog(nullptr, "Items", nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetDlgItemString(dialog, 100), "start");
  // Four bytes hold three characters and the terminating null, so "start" is cut to "sta". The
  // returned 3 does not count the null.
  char small[4];
  EXPECT_EQ(GetDlgItemText(dialog, 100, small, sizeof small), 3u);
  EXPECT_STREQ(small, "sta");
  EXPECT_EQ(GetDlgItemString(dialog, 999), "");

  struct IntCase {
    const char* Text;
    BOOL Signed;
    UINT Value;
    BOOL Translated;
  };
  // Blanks around a number are accepted, but other text after it is not. 4294967295 is the largest
  // unsigned value, so one more fails, and 3000000000 fails as signed because the limit there is
  // 2147483647. A failure gives 0, which only the translated flag tells apart from a real zero.
  const IntCase ints[] = {{"42", FALSE, 42, TRUE},       {"  7 ", FALSE, 7, TRUE},
                          {"-5", TRUE, static_cast<UINT>(-5), TRUE}, {"-5", FALSE, 0, FALSE},
                          {"12x", FALSE, 0, FALSE},      {"", FALSE, 0, FALSE},
                          {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE},
                          {"3000000000", TRUE, 0, FALSE}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.Text);
    SetDlgItemText(dialog, 100, c.Text);
    // 2 is neither TRUE nor FALSE, so a call that left the flag alone would be noticed.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dialog, 100, &translated, c.Signed), c.Value);
    EXPECT_EQ(translated, c.Translated);
  }
  SetDlgItemInt(dialog, 100, static_cast<UINT>(-17), TRUE);
  EXPECT_EQ(GetDlgItemString(dialog, 100), "-17");
  // The last argument decides how the same bits are written: read as signed, this value would come
  // out as -294967296.
  SetDlgItemInt(dialog, 100, 4000000000u, FALSE);
  EXPECT_EQ(GetDlgItemString(dialog, 100), "4000000000");

  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), 0u);
  CheckDlgButton(dialog, 101, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessage(dialog, 101, BM_GETCHECK, 0, 0), BST_CHECKED);
  // No control has the id 999, and the message then yields 0.
  EXPECT_EQ(SendDlgItemMessage(dialog, 999, BM_GETCHECK, 0, 0), 0);
  DestroyWindow(dialog);
}

// The group box comes after the check box in the template and surrounds it, so both drawing and
// hit testing could let it cover the smaller control.
TEST_F(DialogTest, AGroupBoxAfterItsControlsNeitherHidesThemNorTakesTheirClicks) {
  RegisterDialogTemplate(Template("Group", WS_POPUP | WS_VISIBLE,
                                  {{101, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, "&Password", 10, 12, 70, 12},
                                   {-1, "BUTTON", BS_GROUPBOX, "Options", 4, 2, 100, 30}}));
  HWND dialog = CreateDialog(nullptr, "Group", nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  // Handling everything that waits in the queue, WM_PAINT included, brings both controls to the
  // screen before pixels are examined.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
  RECT box;
  GetWindowRect(GetDlgItem(dialog, 101), &box);
  // Counts black pixels in the leftmost 14 columns, where the square lies. If the group box
  // painted over it, too few would be left.
  int black = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.left + 14; ++x) black += ScreenFramebuffer().Pixel(x, y) == 0;
  }
  EXPECT_GT(black, 10) << "the check box's square is drawn";
  const POINT inBox{box.left + 5, (box.top + box.bottom) / 2};
  EXPECT_EQ(WindowFromPoint(inBox), GetDlgItem(dialog, 101));
  RECT group;
  GetWindowRect(GetDlgItem(dialog, -1), &group);
  // This point is inside the group box but clear of the check box, so the box itself is still
  // found there.
  EXPECT_EQ(WindowFromPoint(POINT{group.right - 3, group.bottom - 3}), GetDlgItem(dialog, -1));
  Click(100, inBox.x, inBox.y);
  Fake->Add(200, InputEvent{});  // a key that nobody needs, to end the loop at a time
  // The clock is tested before GetMessage, which would otherwise wait for input that never comes.
  // The empty event at 200 gives it something to wake up for.
  while (PlatformClock().Now() < 200 && GetMessage(&msg, nullptr, 0, 0)) {
    // IsDialogMessage passes on the messages it accepts, so dispatching them here as well would
    // deliver them twice.
    if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
  DestroyWindow(dialog);
}

// The modal loop: an owner whose timer runs on while the dialog is up.
HWND owner = nullptr;
int ownerTicks = 0;
// It starts as true, so the first modal test can see it turn false only if EndOnCommand ran while
// the owner was disabled.
bool ownerEnabledInside = true;
// The count grows during a dialog box only if the modal loop also dispatches messages of windows
// other than the dialog.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) ++ownerTicks;
  return DefWindowProc(window, message, wParam, lParam);
}

BOOL EndOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    ownerEnabledInside = IsWindowEnabled(owner) != 0;
    // 42 and 7 differ from IDOK and IDCANCEL, so a test can tell a result passed to EndDialog from
    // one that the modal loop chose itself.
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 42 : 7);
    return TRUE;
  }
  return FALSE;
}

class ModalTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "Owner";
    RegisterClass(wc);
    owner = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
    // The counter outlives a single test, so it is set back here.
    ownerTicks = 0;
    RegisterDialogTemplate(Template("Modal", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                    {{IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 10, 10, 40, 14},
                                     {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 60, 10, 40, 14}}));
  }
};

TEST_F(ModalTest, RunsUntilEndDialogWhileOtherWindowsTimersGoOn) {
  SetTimer(owner, 1, 55, nullptr);
  Press(1100, VK_RETURN);
  const std::uint64_t start = PlatformClock().Now();
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner, EndOnCommand), 42);
  // The dialog may not end before the scripted Enter at 1100.
  EXPECT_GE(PlatformClock().Now() - start, 1100u);
  EXPECT_FALSE(ownerEnabledInside);
  // 1100 / 55 is 20 ticks; the bounds leave room for how the timer lines up with the start and the
  // end.
  EXPECT_GE(ownerTicks, 18);  // 1100 ms of 55 ms ticks, give or take the last
  EXPECT_LE(ownerTicks, 21);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The owner must be enabled again before the dialog goes away, or another window could become
  // the active one.
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(CountTopLevelWindows(), 1);  // the dialog is gone
}

TEST_F(ModalTest, EscapeAndCloseChooseCancel) {
  Press(100, VK_ESCAPE);
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner, EndOnCommand), 7);
  // Alt+F4 arrives as a system key and asks the dialog to close, which becomes the Cancel command
  // and so again 7. It is scripted for 200 because the clock has already passed 100.
  Press(200, VK_F4, true);
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner, EndOnCommand), 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, QuitInsideTheLoopEndsTheDialogAndReachesTheCallersLoop) {
  SetTimer(owner, 2, 100, [](HWND window, UINT, UINT id, DWORD) {
    KillTimer(window, id);
    PostQuitMessage(3);
  });
  // No command reaches EndOnCommand here, so the result is the loop's own IDCANCEL and not 7.
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner, EndOnCommand), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CountTopLevelWindows(), 1);
  MSG msg;
  // GetMessage returns false for WM_QUIT. The modal loop has taken the message to end itself, so
  // it must post it again with the same exit code, 3, for the loop outside.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(ModalTest, EndDialogFromInitDialogEndsTheBoxAtOnce) {
  const std::uint64_t start = PlatformClock().Now();
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner,
                      [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
                        // EndDialog is called while the dialog is still being made, before its
                        // loop has waited for anything.
                        if (message == WM_INITDIALOG) EndDialog(dialog, 5);
                        return FALSE;
                      }),
            5);
  // No input is scripted, and the unchanged clock shows that the box did not wait.
  EXPECT_EQ(PlatformClock().Now(), start);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CountTopLevelWindows(), 1);
}

// A dialog box opened from inside another one's loop returns first.
BOOL OpenNested(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // The outer dialog is the inner one's owner, and its procedure stays inside this call until
    // the inner box returns. Only then is the outer result formed, 100 + 7 = 107.
    const int inner = DialogBox(nullptr, "Modal", dialog, EndOnCommand);
    EndDialog(dialog, 100 + inner);
    return TRUE;
  }
  return FALSE;
}

TEST_F(ModalTest, NestedDialogBoxesEachReturnTheirOwnResult) {
  Press(100, VK_RETURN);  // opens the inner box
  Press(200, VK_ESCAPE);  // ends the inner box with 7
  // No third key is needed: once Escape has ended the inner box, OpenNested ends the outer one
  // itself.
  EXPECT_EQ(DialogBox(nullptr, "Modal", owner, OpenNested), 107);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CountTopLevelWindows(), 1);
}

HWND shownDialog = nullptr;
bool dialogEnabledUnderBox = true;

TEST_F(ModalTest, AfterABoxTheOwnerDialogIsActiveWithItsFocusBack) {
  // The dialog is modeless, so this test has to show it, run its loop and destroy it.
  shownDialog = CreateDialog(nullptr, "Modal", owner, EndOnCommand);
  ShowWindow(shownDialog, SW_SHOW);
  HWND cancel = GetDlgItem(shownDialog, IDCANCEL);
  // The focus is moved off OK, the first tab stop, so finding it on Cancel later proves that it
  // was restored and not merely set to the default.
  SetFocus(cancel);
  // The box's owner is the control: the dialog it lies in is disabled.
  SetTimer(owner, 5, 50, [](HWND window, UINT, UINT id, DWORD) {
    KillTimer(window, id);
    dialogEnabledUnderBox = IsWindowEnabled(shownDialog) != 0;
  });
  // The timer looks at 50, while the box is still up; this Enter then chooses its OK.
  Press(100, VK_RETURN);
  // What is written to standard error meanwhile is dropped, since only the focus and the enabled
  // state matter here.
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(cancel, "Text", "Caption", MB_OK), IDOK);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(dialogEnabledUnderBox);
  EXPECT_TRUE(IsWindowEnabled(shownDialog));
  EXPECT_EQ(GetActiveWindow(), shownDialog);
  EXPECT_EQ(GetFocus(), cancel);
  // Keys reach the dialog again.
  Press(200, VK_ESCAPE);
  MSG msg;
  // Visibility is tested first: once Escape has hidden the dialog, no scripted input is left and
  // GetMessage could wait for ever.
  while (IsWindowVisible(shownDialog) && GetMessage(&msg, nullptr, 0, 0)) {
    if (!IsDialogMessage(shownDialog, &msg)) DispatchMessage(&msg);
  }
  EXPECT_FALSE(IsWindowVisible(shownDialog));  // EndDialog hid the modeless dialog
  EXPECT_EQ(GetActiveWindow(), owner);         // and its owner is active again
  // EndDialog does not destroy a modeless dialog, so that is done here.
  DestroyWindow(shownDialog);
}

}  // namespace
