// The editor of one entry of the image list, on "ImageSettings", run
// modally over the configuration dialog for the line the user selected:
// entry Current, or a new entry when Current is 0. It works on the show
// settings directly: the toggles, the file and the colour change them at
// once, and OK composes the entry text from them, stores it as entry
// Current and writes its "image" key. Test runs the settings as a
// single-entry test (the configuration dialog reopens this dialog after
// it), and Delete removes the entry and renumbers the keys.
//
// A new entry gets its file 300 ms after the dialog opens (timer 1);
// cancelling that file dialog drops the new entry and ends this dialog
// with IDCANCEL. A chosen file that an entry cannot hold (a comma in its
// path, or neither a picture nor a movie, a photo that does not decode
// included) is refused with a message box naming it, and the file dialog
// comes back; the entry keeps its file.
// A new entry's file dialog takes several files: the first is the
// entry's, and on OK each other one becomes an entry of the same settings
// after it, in the file list's order, as far as the list has room (a
// message says how many did not fit). The kind of file chosen last
// ("FileType") and its folder ("FileOpen") are offered again; with no
// folder chosen yet the dialog starts in the user's pictures.
// Numbers typed for the seconds and the delay that are not whole decimal
// numbers in the 16-bit signed range leave the old values.
#pragma once

#include "platform/owl/TDialog.h"

#include <cstdint>
#include <optional>
#include <string>

class PaintedControl;

class ImageSettingsDialog : public TDialog {
 public:
  explicit ImageSettingsDialog(TWindow* parent);

  void SetupWindow() override;
  // Reads the two numbers, composes the entry text and ends the dialog
  // with IDOK; stores the entry unless a test is pending or no entry is
  // chosen (Current 0: the list was full). An entry CONTROL.INI does not
  // take is said in a message box, and the dialog stays.
  void Ok(TMessage& msg) override;

  static constexpr UINT NEW_ENTRY_TIMER = 1;
  static constexpr UINT NEW_ENTRY_DELAY_MS = 300;

  // The file choice for an entry that is not stored yet was cancelled:
  // the dialog is ending with IDCANCEL.
  bool NewEntryAbandoned = false;

 private:
  void WMTimer(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void ChangeImage();
  void ChangeColor();
  void ToggleEffect(int id);
  void ClickMovement(int id);
  void CmTest(TMessage& msg);
  void CmDelete(TMessage& msg);
  // The entry's file was chosen but cannot stand in an entry text: says
  // so, naming it. False when the file is usable.
  bool RefuseChosenFile(const std::string& path);
  // Files chosen together beyond the room left in the list are dropped,
  // with a message that says how many.
  void LeaveOutWhatDoesNotFit();
  // Stores the files chosen with the new entry as entries after it.
  void StoreMoreImages();
  // The number in a number edit, when it is a whole decimal number of the
  // 16-bit signed range.
  std::optional<std::int16_t> EditNumber(int id) const;

  // Drawing: the background, the seven frames and the nine toggles.
  PaintedControl* background_ = nullptr;
  PaintedControl* imageFrame_ = nullptr;
  PaintedControl* chooseFrame_ = nullptr;
  PaintedControl* effectsFrame_ = nullptr;
  PaintedControl* buttonFrames_ = nullptr;
  PaintedControl* secondsFrame_ = nullptr;
  PaintedControl* delayFrame_ = nullptr;
  PaintedControl* toggles_[9] = {};
};
