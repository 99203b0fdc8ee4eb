// The theme file by which the MATE and Xfce screen savers list a saver: a
// desktop entry in $XDG_DATA_DIRS/applications/screensavers/ whose Exec
// line they run with $XSCREENSAVER_WINDOW set.
#pragma once

#include <string>

// "glimmer-" and the saver's file name in lower case, other characters
// than letters and digits as '-', then ".desktop".
std::string ThemeFileName(const std::string& saverFileName);

// The entry for a saver named name installed at saverPath.
std::string ThemeFileText(const std::string& name, const std::string& saverPath);

// The Name= of a theme file's text, its escapes undone; empty when none.
std::string ThemeName(const std::string& text);
