/*
 * Chooses the filter list while the dialog object is being built and leaves centring and
 * captioning to SetupWindow, because both need a window handle.
 */
#include "maker/SaverFileDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/user/Window.h"

const std::vector<TFileType>& SaverFileDialog::OpenTypes() {
  // Built on the first call and kept, so the returned reference stays good after the call.
  static const std::vector<TFileType> types = {
      {"Bitmaps (*.bmp)", "*.bmp"},
      {"Photos (*.jpg;*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff)", "*.jpg;*.jpeg;*.png;*.gif;*.webp;*.tif;*.tiff"},
      {"Movies (*.avi;*.mp4;*.mkv;*.webm;*.mov)", "*.avi;*.mp4;*.mkv;*.webm;*.mov"},
      {"All files (*.*)", "*.*"},
  };
  return types;
}

SaverFileDialog::SaverFileDialog(TWindow* parent, Variant variant, std::string* path)
    : TFileDialog(parent, variant, path) {
  // Any variant other than OPEN gets the saver filter alone.
  if (variant == OPEN) {
    Filter = OpenTypes();
  } else {
    Filter = {{"Screen Savers (*.scr)", "*.scr"}};
  }
  FilterIndex = 1;
}

void SaverFileDialog::SetupWindow() {
  TFileDialog::SetupWindow();
  CenterOnScreen(HWindow);
  if (!TheMakerState.FileDialogTitle.empty()) SetWindowText(HWindow, TheMakerState.FileDialogTitle.c_str());
  TheMakerState.FileDialogTitle.clear();
}
