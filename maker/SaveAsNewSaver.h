// "Save as New Screensaver": asks for a file name and a description, writes
// the new saver (saverfile/SaverWriter) and, when the maker is to make the
// install program, writes the new saver's name and description into the
// setup program beside the maker. Every step that can be cancelled leaves
// nothing written but the directory and description it remembers in
// CONTROL.INI ("FileSave", "SaverDesc"). A save that fails says which file
// and why in a message box and leaves no file behind.
#pragma once

#include <string>

class TWindow;

void SaveAsNewSaver(TWindow* parent);

// The path the maker writes for the file dialog's choice: the file name
// (the last component) in upper case, with ".SCR" appended when it does
// not contain ".SCR"; directories keep their case.
std::string NewSaverPath(const std::string& chosen);

// The setup program's two fields: the new saver's name at 27528 (12
// characters) and the description at 27363 (52), each padded with blanks.
inline constexpr long SETUP_NAME_OFFSET = 27528;
inline constexpr int SETUP_NAME_LENGTH = 12;
inline constexpr long SETUP_DESCRIPTION_OFFSET = 27363;
inline constexpr int SETUP_DESCRIPTION_LENGTH = 52;
