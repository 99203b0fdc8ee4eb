// glimmer-desktop install SAVER [--name TEXT] | remove NAME | list
//                 | wayland-lock SAVER
//
// Puts a made saver where XScreenSaver, the MATE and Xfce savers and
// xsecurelock find it, takes it away, or lists what is installed (see
// desktop/DesktopInstall.h); gives the lines for swaylock-plugin and a
// wallpaper on Wayland (desktop/WaylandLock.h). The paths come from paths; messages go to out
// and err; the result is the exit status: 0, 1 when the work failed, 2
// for bad arguments.
#pragma once

#include "desktop/DesktopInstall.h"

#include <iosfwd>
#include <string>
#include <vector>

int RunGlimmerDesktop(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out,
                      std::ostream& err);
