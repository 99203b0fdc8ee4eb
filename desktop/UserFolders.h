// The folders the maker's file dialogs start in when nothing was chosen
// before: the user's pictures, and the folder glimmer-desktop installs
// savers into.
#pragma once

#include <string>

// The pictures folder: $XDG_PICTURES_DIR when set, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config), else ~/Pictures; each only when it is a directory, else the
// home directory. Empty without a home. No trailing '/'.
std::string PicturesFolder();

// The folder of installed savers ($XDG_DATA_HOME/glimmer/savers), made
// when missing; empty when there is no home or it cannot be made.
std::string SaversFolder();
