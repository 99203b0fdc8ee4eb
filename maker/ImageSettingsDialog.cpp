#include "maker/ImageSettingsDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/CenteredDialog.h"
#include "maker/MakerState.h"
#include "maker/PaintedControl.h"
#include "maker/PathEnd.h"
#include "maker/SaverFileDialog.h"
#include "maker/SettingsFailure.h"
#include "platform/commdlg/CommDlg.h"
#include "platform/ffmpeg/Ffmpeg.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Profile.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Paint.h"
#include "platform/user/Scale.h"
#include "platform/user/Timers.h"
#include "render/Random.h"
#include "saverfile/ComposeEntry.h"
#include "saverfile/EntryFile.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageKeys.h"
#include "saverfile/ImageList.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "session/Session.h"
#include "desktop/UserFolders.h"
#include "show/BitmapLoader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";
constexpr char FILE_DIALOG_TITLE[] = "Select a .BMP (image) or .AVI (movie) file...";
constexpr char REFUSED_CAPTION[] = "Unable to use this file";
constexpr char LEFT_OUT_CAPTION[] = "Unable to add every file";
// The "Current Image:" line begins 5 pixels into its frame and stays clear
// of the frame's right edge.
constexpr int IMAGE_LINE_LEFT = 5;
constexpr int IMAGE_LINE_RIGHT_MARGIN = 5;
// A profile value and an edit's text come through buffers of this size.
constexpr int VALUE_BUFFER = 144;
constexpr COLORREF LIGHT_GRAY = RGB(192, 192, 192);

// Controls of "ImageSettings".
constexpr int BACKGROUND = 802;
constexpr int IMAGE_FRAME = 803;
constexpr int CHOOSE_FRAME = 804;
constexpr int EFFECTS_FRAME = 805;
constexpr int BUTTON_FRAMES = 806;
constexpr int SECONDS_FRAME = 807;
constexpr int DELAY_FRAME = 808;
constexpr int CHANGE_COLOR = 102;
constexpr int CHANGE_IMAGE = 103;
constexpr int SECONDS_EDIT = 201;
constexpr int DELAY_EDIT = 202;
constexpr int DELETE_ENTRY = 401;
constexpr int TEST_ENTRY = 402;
constexpr int FIRST_TOGGLE = 701;
constexpr int LAST_TOGGLE = 709;
constexpr int FLOATING = 704;
constexpr int CENTERED = 705;
constexpr int LEFT_RIGHT = 706;

// The nine toggles, 701 to 709 in order: what each is drawn as and the
// flag of the show settings it inverts.
struct Toggle {
  const char* Caption;
  bool ShowSettings::*Flag;
};
constexpr Toggle TOGGLES[] = {
    {"Flip", &ShowSettings::Flip},           {"Twirl", &ShowSettings::Twirl},
    {"Invert", &ShowSettings::Invert},       {"Floating", &ShowSettings::Floating},
    {"Centered", &ShowSettings::Centered},   {"Left-Right", &ShowSettings::LeftRight},
    {"Fade Out", &ShowSettings::FadeOut},    {"Wipe Out", &ShowSettings::Wipe},
    {"Drop Out", &ShowSettings::DropOut},
};

bool& FlagOf(int toggleId) { return TheShowSettings.*TOGGLES[toggleId - FIRST_TOGGLE].Flag; }

void Invalidate(HWND dialog, int id) { InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE); }

// What an empty entry gives: no file, black, no time, no option.
void ResetToEmptyEntry() {
  ShowSettings& settings = TheShowSettings;
  settings.ImagePath.clear();
  settings.BackColor = {0, 0, 0};
  settings.Seconds = 0;
  settings.DelayMs = 0;
  for (const Toggle& toggle : TOGGLES) settings.*toggle.Flag = false;
  settings.IsMovie = false;
  settings.Location = 0;
}

// The kind of file chosen last in the file dialog (1 the first, bitmaps).
int FileTypeChosenLast() {
  const int type = GetPrivateProfileInt(TheStartupValues.SaverSection.c_str(), "FileType", 1, CONTROL_INI);
  return type >= 1 && type <= static_cast<int>(SaverFileDialog::OpenTypes().size()) ? type : 1;
}

// The directory the file dialog starts in (the one chosen last, else the
// user's pictures), with the mask of the kind of file chosen last.
std::string FileDialogStart() {
  std::array<char, VALUE_BUFFER> directory{};
  GetPrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileOpen", "", directory.data(), VALUE_BUFFER,
                          CONTROL_INI);
  std::string dir = directory.data();
  if (dir.empty()) {
    const std::string pictures = PicturesFolder();
    dir = pictures.empty() ? TheStartupValues.ProgramDir : pictures == "/" ? pictures : pictures + "/";
  }
  return dir + SaverFileDialog::OpenTypes()[static_cast<std::size_t>(FileTypeChosenLast() - 1)].Mask;
}

// The value of text when it is a whole decimal number (leading blanks and a
// sign allowed, nothing after the digits) of the 16-bit signed range the
// settings hold.
std::optional<std::int16_t> SixteenBitNumber(const std::string& text) {
  const std::optional<std::int64_t> value = DecimalValue(text);
  using Limits = std::numeric_limits<std::int16_t>;
  if (!value || *value < Limits::min() || *value > Limits::max()) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

// A photo is decoded now, as the show will decode it: one that cannot be
// (cut short, damaged, too large) would show only " Can not find: ", and
// here the user can still choose another. Without FFmpeg no photo decodes
// here, but a saver made of it may yet run where FFmpeg is.
bool PhotoCannotShow(const std::string& path) {
  const PhotoError error = DecodePhotoFile(path, PhotoTargetOfShow());
  return error != PhotoError::None && error != PhotoError::NotAPhoto && FfmpegAvailable(FfmpegUse::Pictures);
}

}  // namespace


ImageSettingsDialog::ImageSettingsDialog(TWindow* parent) : TDialog(parent, "ImageSettings") {
  background_ = new PaintedControl(this, BACKGROUND);
  imageFrame_ = new PaintedControl(this, IMAGE_FRAME);
  chooseFrame_ = new PaintedControl(this, CHOOSE_FRAME);
  effectsFrame_ = new PaintedControl(this, EFFECTS_FRAME);
  buttonFrames_ = new PaintedControl(this, BUTTON_FRAMES);
  secondsFrame_ = new PaintedControl(this, SECONDS_FRAME);
  delayFrame_ = new PaintedControl(this, DELAY_FRAME);
  for (int id = FIRST_TOGGLE; id <= LAST_TOGGLE; ++id) toggles_[id - FIRST_TOGGLE] = new PaintedControl(this, id);
  OnMessage(WM_TIMER, &ImageSettingsDialog::WMTimer);
  OnMessage(WM_DRAWITEM, &ImageSettingsDialog::WMDrawItem);
  OnCommand(CHANGE_IMAGE, [this](TMessage&) { ChangeImage(); });
  OnCommand(CHANGE_COLOR, [this](TMessage&) { ChangeColor(); });
  for (int id = FIRST_TOGGLE; id <= LAST_TOGGLE; ++id) {
    const bool movement = id >= FLOATING && id <= LEFT_RIGHT;
    OnCommand(id, [this, id, movement](TMessage&) { movement ? ClickMovement(id) : ToggleEffect(id); });
  }
  OnCommand(TEST_ENTRY, &ImageSettingsDialog::CmTest);
  OnCommand(DELETE_ENTRY, &ImageSettingsDialog::CmDelete);
}

void ImageSettingsDialog::SetupWindow() {
  NewEntryAbandoned = false;
  if (!TheSession.SingleEntryTest) TheMakerState.MoreImagePaths.clear();
  TDialog::SetupWindow();
  CenterOnScreen(HWindow);
  ImageList& list = TheImageList;
  ShowSettings& settings = TheShowSettings;
  if (TheSession.SingleEntryTest) {
    // Reopened after a test: the settings tested, unsaved edits included.
    TheSession.SingleEntryTest = false;
  } else if (list.Current >= 1 && list.Current <= list.Count) {
    settings = ParseEntry(list, list.Current, settings);
  } else if (list.Current == 0) {
    ResetToEmptyEntry();
  }
  if (list.Current == 0) {
    settings.Floating = true;
    settings.Centered = false;
    settings.LeftRight = false;
    settings.Seconds = 10;
    settings.DelayMs = 10;
    SetTimer(HWindow, NEW_ENTRY_TIMER, NEW_ENTRY_DELAY_MS, nullptr);
  }
  SetDlgItemText(HWindow, SECONDS_EDIT, IntToText(settings.Seconds).c_str());
  SetDlgItemText(HWindow, DELAY_EDIT, std::to_string(static_cast<std::uint16_t>(settings.DelayMs)).c_str());
}

void ImageSettingsDialog::WMTimer(TMessage& msg) {
  if (msg.WParam != NEW_ENTRY_TIMER) return;
  KillTimer(HWindow, NEW_ENTRY_TIMER);
  ImageList& list = TheImageList;
  // A full list takes no new entry: the dialog stays on "<None Selected>".
  if (list.Count >= MAX_IMAGES) return;
  list.Current = static_cast<std::int16_t>(list.Count + 1);
  ChangeImage();
  if (!NewEntryAbandoned) ChangeColor();
  // A movie shows no toggles.
  if (IsMovieEntry()) InvalidateRect(HWindow, nullptr, FALSE);
}

void ImageSettingsDialog::WMDrawItem(TMessage& msg) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.LParam);
  msg.Result = TRUE;
  if (item == nullptr) return;
  int id = static_cast<int>(item->CtlID);
  // A movie has no effects or movement: its toggles are plain background.
  if (id >= FIRST_TOGGLE && id <= LAST_TOGGLE && IsMovieEntry()) id = BACKGROUND;
  switch (id) {
    case BACKGROUND: background_->DrawBackground(*item); break;
    case IMAGE_FRAME: {
      imageFrame_->DrawGroupFrame(*item, "Current Image:");
      const std::string path = TheImageList.Current == 0 ? "<None Selected>" : TheShowSettings.ImagePath;
      const int width =
          item->rcItem.right - item->rcItem.left - UiPixels(IMAGE_LINE_LEFT + IMAGE_LINE_RIGHT_MARGIN);
      const std::string line = PathEndThatFits(item->hDC, path, width);
      SetBkColor(item->hDC, LIGHT_GRAY);
      TextOut(item->hDC, UiPixels(IMAGE_LINE_LEFT), UiPixels(20), line.c_str(), static_cast<int>(line.size()));
      break;
    }
    case CHOOSE_FRAME: chooseFrame_->DrawGroupFrame(*item, "Select Image and Background Color:"); break;
    case EFFECTS_FRAME: effectsFrame_->DrawGroupFrame(*item, "Effects:"); break;
    case BUTTON_FRAMES: buttonFrames_->DrawGroupFrame(*item, ""); break;
    case SECONDS_FRAME: secondsFrame_->DrawGroupFrame(*item, "Seconds on screen:"); break;
    case DELAY_FRAME: delayFrame_->DrawGroupFrame(*item, "Milliseconds delay:"); break;
    default:
      if (id >= FIRST_TOGGLE && id <= LAST_TOGGLE) {
        toggles_[id - FIRST_TOGGLE]->DrawCheckBox(*item, TOGGLES[id - FIRST_TOGGLE].Caption, FlagOf(id));
      }
      break;
  }
}

bool ImageSettingsDialog::RefuseChosenFile(const std::string& path) {
  EntryFileCheck check = CheckEntryFile(path);
  if (check.Status == EntryFileStatus::Usable && check.Kind == EntryFileKind::Bitmap && PhotoCannotShow(path)) {
    check.Status = EntryFileStatus::NotPictureOrMovie;
  }
  if (check.Status == EntryFileStatus::Usable) return false;
  const std::string reason = check.Status == EntryFileStatus::Unreadable
                                 ? std::string("cannot be read: ") + std::strerror(check.Error)
                                 : EntryFileProblem(check.Status);
  const std::string text = "The file " + path + " " + reason + ". Please choose another file.";
  MessageBox(HWindow, text.c_str(), REFUSED_CAPTION, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void ImageSettingsDialog::ChangeImage() {
  // A refused file brings the file dialog back, so the user may choose
  // again or cancel.
  const bool newEntry = TheImageList.Current > TheImageList.Count;
  for (;;) {
    std::string path = FileDialogStart();
    TheMakerState.FileDialogTitle = FILE_DIALOG_TITLE;
    SaverFileDialog fileDialog(this, SaverFileDialog::OPEN, &path);
    fileDialog.FilterIndex = FileTypeChosenLast();
    // A new entry may take several files, each to become an entry.
    fileDialog.MultiSelect = newEntry;
    if (fileDialog.Execute() != IDOK) {
      // A new entry without a file is dropped, even when an earlier
      // choice for it had been taken.
      if (TheImageList.Current > TheImageList.Count) {
        NewEntryAbandoned = true;
        EndDlg(IDCANCEL);
      }
      return;
    }
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      WritePrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileOpen", path.substr(0, slash + 1).c_str(),
                                CONTROL_INI);
    }
    WritePrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileType",
                              std::to_string(fileDialog.FilterIndex).c_str(), CONTROL_INI);
    std::vector<std::string> usable;
    for (const std::string& chosen : fileDialog.Chosen) {
      if (!RefuseChosenFile(chosen)) usable.push_back(chosen);
    }
    if (usable.empty()) continue;
    TheShowSettings.ImagePath = usable.front();
    TheMakerState.MoreImagePaths.assign(usable.begin() + 1, usable.end());
    LeaveOutWhatDoesNotFit();
    // The image line and the toggles (gone for a movie) change.
    InvalidateRect(HWindow, nullptr, TRUE);
    return;
  }
}

void ImageSettingsDialog::ChangeColor() {
  // The custom colours are any of the first 32000 colour values: red in
  // the low byte, green in the high byte, no blue.
  std::array<COLORREF, CUSTOM_COLOR_COUNT> custom{};
  for (COLORREF& colour : custom) colour = static_cast<COLORREF>(Random(32000));
  const BackColorValue& back = TheShowSettings.BackColor;
  CHOOSECOLOR choose;
  choose.lStructSize = 32;
  choose.hwndOwner = HWindow;
  choose.hInstance = nullptr;
  choose.rgbResult = RGB(static_cast<BYTE>(back.Red), static_cast<BYTE>(back.Green), static_cast<BYTE>(back.Blue));
  choose.lpCustColors = custom.data();
  choose.Flags = CC_RGBINIT;
  if (!ChooseColor(&choose)) return;
  TheShowSettings.BackColor = {GetRValue(choose.rgbResult), GetGValue(choose.rgbResult), GetBValue(choose.rgbResult)};
}

void ImageSettingsDialog::ToggleEffect(int id) {
  bool& flag = FlagOf(id);
  flag = !flag;
  Invalidate(HWindow, id);
}

void ImageSettingsDialog::ClickMovement(int id) {
  bool& clicked = FlagOf(id);
  int othersOn = 0;
  for (int other = FLOATING; other <= LEFT_RIGHT; ++other) {
    if (other != id && FlagOf(other)) ++othersOn;
  }
  // The only movement that is on stays on.
  if (clicked && othersOn == 0) return;
  clicked = !clicked;
  if (clicked) {
    // Each other movement that is on is clicked in turn: with this one on,
    // that switches it off and redraws it.
    for (int other = FLOATING; other <= LEFT_RIGHT; ++other) {
      if (other != id && FlagOf(other)) ClickMovement(other);
    }
  }
  Invalidate(HWindow, id);
}

std::optional<std::int16_t> ImageSettingsDialog::EditNumber(int id) const {
  std::array<char, VALUE_BUFFER> text{};
  GetDlgItemText(HWindow, id, text.data(), VALUE_BUFFER);
  return SixteenBitNumber(text.data());
}

void ImageSettingsDialog::Ok(TMessage&) {
  ShowSettings& settings = TheShowSettings;
  // No time on screen is kept only for a movie, which plays to its end.
  const std::optional<std::int16_t> seconds = EditNumber(SECONDS_EDIT);
  if (seconds && (*seconds != 0 || IsMovieEntry())) settings.Seconds = *seconds;
  if (const std::optional<std::int16_t> delay = EditNumber(DELAY_EDIT)) settings.DelayMs = *delay;
  const std::string text = ComposeEntryText(settings);
  // Test stores nothing, and neither does a full list's new entry.
  if (!TheSession.SingleEntryTest && TheImageList.Current != 0) {
    const SettingsWriteResult stored = StoreCurrentEntry(text);
    if (!stored.Ok()) {
      // The dialog stays, with the change, for another Ok or a Cancel.
      ReportSettingsFailure(HWindow, stored, "The image entry",
                            "The entry is not stored. Press Ok to try again, or Cancel to leave it as it was.");
      return;
    }
    StoreMoreImages();
  }
  EndDlg(IDOK);
}

void ImageSettingsDialog::StoreMoreImages() {
  // The files chosen with the entry follow it, each with the same settings.
  ShowSettings& settings = TheShowSettings;
  std::vector<std::string> more;
  more.swap(TheMakerState.MoreImagePaths);
  for (const std::string& path : more) {
    TheImageList.Current = static_cast<std::int16_t>(TheImageList.Count + 1);
    settings.ImagePath = path;
    const SettingsWriteResult stored = StoreCurrentEntry(ComposeEntryText(settings));
    if (!stored.Ok()) {
      ReportSettingsFailure(HWindow, stored, "The image entry of " + path,
                            "It and the files chosen after it are not stored.");
      return;
    }
  }
}

void ImageSettingsDialog::LeaveOutWhatDoesNotFit() {
  std::vector<std::string>& more = TheMakerState.MoreImagePaths;
  // The new entry itself takes the place after the last.
  const std::size_t room = static_cast<std::size_t>(std::max(0, MAX_IMAGES - TheImageList.Count - 1));
  if (more.size() <= room) return;
  const std::size_t leftOut = more.size() - room;
  more.resize(room);
  const std::string text = "The image list holds " + std::to_string(MAX_IMAGES) + " entries: " +
                           std::to_string(leftOut) + (leftOut == 1 ? " file" : " files") +
                           " of those chosen did not fit and " + (leftOut == 1 ? "was" : "were") + " left out.";
  MessageBox(HWindow, text.c_str(), LEFT_OUT_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

void ImageSettingsDialog::CmTest(TMessage& msg) {
  TheSession.SingleEntryTest = true;
  TheMakerState.ReturnIndex = TheImageList.Current;
  TheSession.RunMode = RUN_TEST_ENTRY;
  // The test shows the file chosen now, which may be a bitmap where a
  // movie was, or the other way round.
  TheShowSettings.IsMovie = IsMovieEntry();
  Ok(msg);
}

void ImageSettingsDialog::CmDelete(TMessage&) {
  const ImageList& list = TheImageList;
  if (list.Current == 0 || list.Current > list.Count) return;
  CenteredDialog question(nullptr, "ConfirmDelete");
  if (question.Execute() != IDOK) return;
  const SettingsWriteResult deleted = DeleteCurrentEntry();
  if (!deleted.Ok()) {
    ReportSettingsFailure(HWindow, deleted, "The list without this entry", "The entry stays in the list.");
    return;
  }
  // The configuration dialog refills its list because the count fell.
  EndDlg(IDCANCEL);
}
