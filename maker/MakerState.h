// The maker's program-wide state: the drawing objects the configuration
// dialog shares with the painted controls, the image list box, the entry
// to reopen after a single-entry test, the pending file dialog title, and
// what a save leaves for its closing notice. A fresh record is the start
// value (ResetMakerState).
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TListBox;

struct MakerState {
  // Solid, width 0, RGB(128, 128, 128); made and deleted by the
  // configuration dialog.
  HPEN GrayPen = nullptr;
  // "LogoBitmap", 335 by 40; null when it could not be loaded.
  HBITMAP LogoBitmapHandle = nullptr;
  // Control 501 of "ConfigDialog" while the dialog exists: index 0 is the
  // add line, index k shows entry k.
  TListBox* ImageListBox = nullptr;
  // The entry to reopen after a single-entry test.
  std::int16_t ReturnIndex = 0;
  // A caption for the next file dialog only; empty when none is pending.
  std::string FileDialogTitle;
  // The files chosen together with the new entry's own, in the file list's
  // order: each becomes an entry of the same settings when it is stored.
  // Kept over a single-entry test of the new entry.
  std::vector<std::string> MoreImagePaths;
  // The setup program was opened and both its fields written by the save.
  bool SetupPatched = false;
  // The description typed for the saver being saved.
  std::string NewDescription;
};

extern MakerState TheMakerState;

void ResetMakerState();
