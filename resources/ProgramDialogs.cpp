/*
 * Builds the program's dialog boxes as plain data and hands them to the dialog manager. Each
 * builder starts from Dialog() for name, style, caption and rectangle, adds an item list and
 * sometimes a font or window class, and returns the template by value. Item() fills in one
 * control; Button() and Static() fix its class name. RegisterProgramDialogs runs every builder
 * once. The builders share constants but no changing state, so one template can be edited without
 * touching another.
 */
#include "resources/ProgramDialogs.h"

#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"

namespace {

// Tab visits the controls that carry this style in the order of the item list, so moving an entry
// also changes the keyboard order.
constexpr DWORD TAB = WS_TABSTOP;
// Every small dialog: a pop-up with a title bar and a modal frame.
constexpr DWORD SMALL_DIALOG = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
// An empty static with a border, framing the whole dialog.
constexpr DWORD FRAME_STATIC = SS_CENTER | WS_BORDER;

// cx and cy are sizes, not the far corner: an item at x 62 with cx 48 ends at 110. Fields not set
// here, such as Hidden, keep their defaults. The callers pass string literals, so the texts
// outlive the builder that names them.
DialogItemTemplate Item(int id, const char* className, DWORD style, const char* text, int x, int y, int cx, int cy) {
  DialogItemTemplate item;
  item.Id = id;
  item.ClassName = className;
  item.Style = style;
  item.Text = text;
  item.X = x;
  item.Y = y;
  item.Cx = cx;
  item.Cy = cy;
  return item;
}

// The BS_ button types are values of one small field, not flags, so style must hold exactly one:
// BS_DEFPUSHBUTTON (1) combined with BS_AUTOCHECKBOX (3) would simply read as 3, a check box.
DialogItemTemplate Button(int id, DWORD style, const char* text, int x, int y, int cx, int cy) {
  return Item(id, "BUTTON", style, text, x, y, cx, cy);
}

// Id -1 marks a static that is not addressed by id, so several in one dialog may share it. With
// SS_ICON, text is the name of an icon resource instead of words to show.
DialogItemTemplate Static(int id, DWORD style, const char* text, int x, int y, int cx, int cy) {
  return Item(id, "STATIC", style, text, x, y, cx, cy);
}

// Leaves the class, font and items at their defaults. A builder that sets FontName and FontPoints
// must also pass DS_SETFONT in style, and one that passes the flag must set both.
DialogTemplate Dialog(const char* name, DWORD style, const char* caption, int x, int y, int cx, int cy) {
  DialogTemplate dialog;
  dialog.Name = name;
  dialog.Style = style;
  dialog.Caption = caption;
  dialog.X = x;
  dialog.Y = y;
  dialog.Cx = cx;
  dialog.Cy = cy;
  return dialog;
}

// The maker's main window. The owner-drawn buttons show only what the
// painted controls draw, never their texts; the first one is the grey
// background under everything, the disabled ones the etched frames.
DialogTemplate ConfigDialog() {
  // Disabled controls take no mouse or keyboard input, so a surface that overlaps live controls
  // cannot take their clicks.
  constexpr DWORD PAINTED = BS_OWNERDRAW;
  constexpr DWORD SURFACE = BS_OWNERDRAW | WS_DISABLED;
  DialogTemplate d = Dialog("ConfigDialog", WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT,
                            "Glimmer Configuration", 14, 22, 278, 147);
  // The class has to be registered before a dialog is created from this template, or the creation
  // fails.
  d.ClassName = CONFIG_DIALOG_CLASS;
  d.FontName = "s";
  d.FontPoints = 10;
  // The frames meet edge to edge: the right column runs 26 + 29 = 55, 55 + 47 = 102, 102 + 42 =
  // 144, and the left frame also ends at 26 + 118 = 144. A change to one height must be carried
  // through the others. Two frames share id 804, so the id alone does not tell them apart.
  d.Items = {
      Button(802, SURFACE, "Text", 0, 0, 279, 147),
      Button(804, SURFACE, "Text", 164, 26, 110, 29),
      Button(803, SURFACE, "Text", 5, 26, 154, 118),
      Button(805, SURFACE, "Text", 164, 102, 110, 42),
      Button(804, SURFACE, "Text", 164, 55, 110, 47),
      Button(IDCANCEL, BS_DEFPUSHBUTTON | TAB, "E&xit Program", 173, 125, 93, 14),
      Button(801, PAINTED, "Text", 3, 3, 155, 19),
      Button(104, BS_PUSHBUTTON | TAB, "&Test", 172, 34, 93, 16),
      Button(105, BS_PUSHBUTTON | TAB, "&Save as New Screensaver", 172, 81, 93, 16),
      Item(501, "LISTBOX", LBS_NOTIFY | LBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | TAB, "", 10, 35, 144, 104),
      Button(701, PAINTED | TAB, "&Flip Image", 173, 61, 91, 9),
      Button(702, PAINTED | TAB, "T&wirl image", 173, 71, 96, 9),
  };
  return d;
}

// A made saver's setup: the password options only.
DialogTemplate SaverSetupDialog() {
  DialogTemplate d = Dialog("SaverSetupDialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                            "Screen Saver Setup", 67, 77, 175, 77);
  d.FontName = "Arial";
  d.FontPoints = 10;
  // Cancel for Esc only, never seen.
  DialogItemTemplate hidden = Button(IDCANCEL, BS_DEFPUSHBUTTON, "Hidden", 9, 58, 48, 17);
  // Set before the list is built, because the list takes a copy of the item and a later change
  // would not reach it. Without a tab stop, Tab passes it by as well.
  hidden.Hidden = true;
  // Button 602 starts disabled and static 105 starts empty; both stay so until code running the
  // dialog changes them.
  d.Items = {
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "&OK", 62, 57, 48, 17),
      Button(602, BS_PUSHBUTTON | WS_DISABLED | TAB, "&Set Password...", 101, 34, 58, 14),
      Button(601, BS_AUTOCHECKBOX | TAB, "&Password Protected", 19, 35, 74, 12),
      Button(-1, BS_GROUPBOX, "&Password Options", 14, 23, 150, 30),
      Static(105, SS_CENTER, "", 16, 9, 145, 8),
      hidden,
  };
  return d;
}

// The editor of one image entry. As on "ConfigDialog", the owner-drawn
// buttons show only what the painted controls draw: the background, the
// frames (the two with id 806 are drawn alike) and the nine toggles, whose
// resource texts are never seen.
DialogTemplate ImageSettings() {
  constexpr DWORD PAINTED = BS_OWNERDRAW;
  constexpr DWORD SURFACE = BS_OWNERDRAW | WS_DISABLED;
  // There is no ES_NUMBER here, so the fields accept any character and code reading them cannot
  // count on digits.
  constexpr DWORD NUMBER_EDIT = WS_BORDER | ES_AUTOHSCROLL | TAB;
  // WS_SYSMENU adds a close box, which standard dialog handling turns into IDCANCEL, the same
  // result as the Cancel button.
  DialogTemplate d = Dialog("ImageSettings", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                            "Image Options", 56, 19, 144, 178);
  d.FontName = "Arial";
  d.FontPoints = 10;
  // The toggles form three columns at x 13, 44 and 91, with rows 10 units apart and 9 high. Ids do
  // not run left to right: the middle column holds 707 to 709, the right one 704 to 706. Those six
  // stand last in the list, so Tab reaches them after Cancel.
  d.Items = {
      Button(802, SURFACE, "Text", 0, 0, 145, 179),
      Button(806, SURFACE, "Text", 4, 124, 136, 24),
      Button(808, SURFACE, "Text", 74, 104, 66, 21),
      Button(807, SURFACE, "Text", 4, 104, 67, 21),
      Button(806, SURFACE, "Text", 4, 148, 136, 27),
      Button(803, SURFACE, "e", 4, 4, 136, 22),
      Button(804, SURFACE, "Text", 4, 30, 136, 29),
      Button(805, SURFACE, "Text", 4, 62, 136, 41),
      Button(103, BS_PUSHBUTTON | TAB, "Change &Image", 12, 41, 56, 14),
      Button(102, BS_PUSHBUTTON | TAB, "Change &Color", 76, 41, 56, 14),
      Button(701, PAINTED | TAB, "&Flip Image", 13, 73, 27, 9),
      Button(702, PAINTED | TAB, "T&wirl image", 13, 83, 27, 9),
      Button(703, PAINTED | TAB, "In&vert Image", 13, 93, 27, 9),
      Item(201, "EDIT", NUMBER_EDIT, "", 21, 111, 31, 12),
      Item(202, "EDIT", NUMBER_EDIT, "", 88, 111, 31, 12),
      Button(402, BS_PUSHBUTTON | TAB, "&Test", 12, 130, 120, 15),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "&Ok", 12, 154, 35, 17),
      Button(401, BS_PUSHBUTTON | TAB, "&Delete", 54, 154, 35, 17),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "Cancel", 97, 154, 35, 17),
      Button(704, PAINTED | TAB, "&Flip Image", 91, 73, 44, 9),
      Button(705, PAINTED | TAB, "T&wirl image", 91, 83, 44, 9),
      Button(706, PAINTED | TAB, "In&vert Image", 91, 93, 44, 9),
      Button(707, PAINTED | TAB, "&Flip Image", 44, 73, 40, 9),
      Button(708, PAINTED | TAB, "T&wirl image", 44, 83, 40, 9),
      Button(709, PAINTED | TAB, "T&wirl image", 44, 93, 40, 9),
  };
  return d;
}

// Enter on the default button gives IDOK, which means overwrite; Esc gives IDCANCEL. The border
// static leaves 2 units on each side: 2 + 139 + 2 = 143.
DialogTemplate FileExists() {
  DialogTemplate d = Dialog("FileExists", SMALL_DIALOG, "File Already  Exists", 95, 72, 143, 92);
  d.Items = {
      Static(-1, FRAME_STATIC, "", 2, 2, 139, 88),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "&OK", 29, 65, 31, 19),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "&Cancel", 81, 65, 31, 19),
      Static(-1, SS_CENTER, "The file name you have chosen already exists on your hard drive.", 11, 9, 123, 19),
      Static(-1, SS_CENTER,
             "Press OK to overwrite the existing file, or Cancel to choose another name...", 11, 30, 123, 28),
  };
  return d;
}

// Yes and No carry IDOK and IDCANCEL, not IDYES and IDNO, so callers must test for those. This
// also makes Esc answer No.
DialogTemplate ConfirmDelete() {
  DialogTemplate d = Dialog("ConfirmDelete", SMALL_DIALOG, "Confirm Deletion", 95, 72, 143, 92);
  d.Items = {
      Static(-1, FRAME_STATIC, "", 2, 2, 139, 88),
      Static(-1, SS_CENTER, "Are you sure you want to delete this image from the image list?", 34, 21, 77, 29),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "&Yes", 29, 58, 31, 19),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "&No", 81, 58, 31, 19),
  };
  return d;
}

// The edit scrolls and sets no length limit of its own, while the saver record takes at most
// DESCRIPTION_MAX_LENGTH (30) characters; that limit has to be applied outside the template.
DialogTemplate NameSaver() {
  DialogTemplate d = Dialog("NameSaver", SMALL_DIALOG, "Enter Saver Description", 91, 47, 150, 137);
  d.Items = {
      Static(-1, FRAME_STATIC, "", 2, 2, 146, 133),
      Item(101, "EDIT", WS_BORDER | ES_AUTOHSCROLL | TAB, "", 12, 34, 129, 12),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "&Ok", 27, 113, 31, 19),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "&Cancel", 91, 113, 31, 19),
      Static(-1, SS_CENTER,
             "Please enter a description for this saver.  Windows will use it when listing available screen "
             "savers:",
             13, 6, 127, 23),
  };
  return d;
}

// The closing notice; its button has id 2, so it ends with IDCANCEL.
DialogTemplate SaverSaved() {
  DialogTemplate d =
      Dialog("SaverSaved", SMALL_DIALOG | DS_SYSMODAL, "Screen Saver File Created!", 26, 29, 141, 91);
  // Static 101 is empty here, so the message must be set at run time.
  d.Items = {
      Static(-1, WS_BORDER, "", 2, 2, 137, 87),
      Static(101, SS_CENTER, "", 6, 7, 129, 57),
      Button(IDCANCEL, BS_DEFPUSHBUTTON | TAB, "&OK", 54, 67, 31, 19),
  };
  return d;
}

// The password prompt of a protected saver; its caption is always
// replaced by the saver's description.
DialogTemplate Password() {
  DialogTemplate d = Dialog("PASSWORD", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                            "<name of screensaver>", 102, 76, 170, 96);
  d.FontName = "MS Sans Serif";
  d.FontPoints = 8;
  // The "exclaim" of static 108 is a resource name and must match the icon that
  // RegisterProgramResources registers.
  d.Items = {
      Static(-1, SS_LEFT,
             "The screen saver you are using is password protected.  You must type in the screen saver "
             "password to turn off the screen saver.",
             31, 3, 140, 40),
      Static(-1, SS_LEFT, "Password:", 31, 45, 40, 14),
      // Scrolling, so that a password longer than the field shows can be
      // typed (up to the 40 characters the Change Password dialog takes).
      Item(101, "EDIT", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | TAB, "", 71, 45, 80, 14),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "OK", 31, 66, 40, 14),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "Cancel", 111, 66, 40, 14),
      Static(108, SS_ICON, "exclaim", 4, 8, 18, 20),
  };
  return d;
}

// The made saver's Change Password dialog, in the system font.
DialogTemplate NewPassword() {
  DialogTemplate d =
      Dialog("NEWPASSWORD", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Change Password", 74, 44, 174, 79);
  // Scrolling: 40 characters do not fit in the field's width.
  constexpr DWORD PASSWORD_EDIT = ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | TAB;
  // A label's Alt key moves the focus to the next control that can take it, so each label must
  // stand directly before its field: Alt+N on label 101 lands in edit 105. Each field's id is its
  // label's plus 4.
  d.Items = {
      Static(100, SS_LEFT, "&Old Password:", 4, 3, 80, 14),
      Item(104, "EDIT", PASSWORD_EDIT, "", 84, 3, 80, 14),
      Static(101, SS_LEFT, "&New Password:", 4, 21, 80, 14),
      Item(105, "EDIT", PASSWORD_EDIT, "", 84, 21, 80, 14),
      Static(102, SS_LEFT, "&Retype New Password:", 4, 39, 80, 14),
      Item(106, "EDIT", PASSWORD_EDIT, "", 84, 39, 80, 14),
      Button(IDOK, BS_DEFPUSHBUTTON | TAB, "OK", 32, 59, 40, 14),
      Button(IDCANCEL, BS_PUSHBUTTON | TAB, "Cancel", 106, 59, 40, 14),
  };
  return d;
}

}  // namespace

// The builders are local to this file, so a new template reaches the dialog manager only if it is
// added here. This has to run before a dialog is opened by name.
void RegisterProgramDialogs() {
  RegisterDialogTemplate(ConfigDialog());
  RegisterDialogTemplate(SaverSetupDialog());
  RegisterDialogTemplate(FileExists());
  RegisterDialogTemplate(ConfirmDelete());
  RegisterDialogTemplate(NameSaver());
  RegisterDialogTemplate(SaverSaved());
  RegisterDialogTemplate(ImageSettings());
  RegisterDialogTemplate(Password());
  RegisterDialogTemplate(NewPassword());
}
