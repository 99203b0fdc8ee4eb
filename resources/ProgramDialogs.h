// The program's dialog templates, registered with the dialog manager at
// start: "ConfigDialog" (the maker's main window), "SaverSetupDialog" (a
// made saver's setup), "ImageSettings" (the editor of one entry of the
// list), and the small dialogs "FileExists",
// "ConfirmDelete", "NameSaver" and "SaverSaved". Positions and sizes are
// in dialog units.
#pragma once

// The private window class that "ConfigDialog" names; the configuration
// dialog registers it.
inline constexpr char CONFIG_DIALOG_CLASS[] = "GlimmerConfigDialog";

void RegisterProgramDialogs();
