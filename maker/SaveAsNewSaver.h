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
