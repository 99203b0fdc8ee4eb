// The colour dialog's swatch grids: one control shows a table of colours
// in rows of eight cells (fewer colours: one row of as many), one of which
// may be selected (a thick black
// frame). A click or the arrow keys (up and down by rows) select a cell
// and tell the parent with WM_COMMAND, code COLOR_GRID_SELCHANGE.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Messages.h"

namespace commdlg {

constexpr const char* COLOR_GRID_CLASS = "ColorGrid";
constexpr int COLOR_GRID_COLUMNS = 8;

// wParam: count, lParam: const COLORREF* (copied).
constexpr UINT COLOR_GRID_SETCOLORS = WM_USER + 1;
// wParam: the cell to select, or -1 for none (nothing is told).
constexpr UINT COLOR_GRID_SETSEL = WM_USER + 2;
// Answers the selected cell, or -1.
constexpr UINT COLOR_GRID_GETSEL = WM_USER + 3;
constexpr WORD COLOR_GRID_SELCHANGE = 1;

// Registers the class (again after the window table was reset).
void RegisterColorGridClass();

}  // namespace commdlg
