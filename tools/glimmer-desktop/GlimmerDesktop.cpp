/*
 * Reads the command line of glimmer-desktop, hands the work to the install and Wayland functions
 * and turns their results into messages and an exit status. RunGlimmerDesktop chooses a handler by
 * the first argument and passes the whole list on, so a handler's own arguments start at index 1.
 * Bad arguments print the usage text and return 2 before any of those functions is called. A
 * result whose Ok is false has its Error printed to err and gives 1.
 */
#include "tools/glimmer-desktop/GlimmerDesktop.h"

#include "desktop/WaylandLock.h"

#include <optional>
#include <ostream>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr char USAGE[] =
    "usage: glimmer-desktop install SAVER [--name TEXT]\n"
    "       glimmer-desktop remove NAME\n"
    "       glimmer-desktop list\n"
    "       glimmer-desktop wayland-lock SAVER\n"
    "  install  copies SAVER (a saver made with Glimmer) into your savers, lists it in\n"
    "           ~/.xscreensaver and gives the MATE and Xfce savers a theme for it;\n"
    "           TEXT is the name shown (default: the saver's own description)\n"
    "  remove   takes away the saver of that name (or file name) and everything install made\n"
    "  list     the installed savers: name, file, and whether XScreenSaver lists it\n"
    "  wayland-lock  prints the lines that make SAVER (an installed saver's name, or a\n"
    "           saver) the lock screen's show through swaylock-plugin and the live\n"
    "           wallpaper, and writes them into ~/.config/sway/config.d/glimmer when\n"
    "           that folder exists\n";

int Install(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out, std::ostream& err) {
  std::optional<std::string> saver;
  std::optional<std::string> name;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--name") {
      if (i + 1 >= args.size()) {
        err << "glimmer-desktop: --name needs the name to show\n" << USAGE;
        return EXIT_USAGE;
      }
      // Stepping the index here keeps the name from being read as the saver in the next round.
      name = args[++i];
    } else if (!saver) {
      saver = args[i];
    } else {
      err << "glimmer-desktop: install takes one saver, not also " << args[i] << "\n" << USAGE;
      return EXIT_USAGE;
    }
  }
  if (!saver) {
    err << USAGE;
    return EXIT_USAGE;
  }
  const DesktopResult result = InstallSaver(paths, *saver, name);
  if (!result.Ok) {
    err << "glimmer-desktop: " << result.Error << "\n";
    return EXIT_FAILED;
  }
  // The saver is installed by now, so a path that cannot be put into the swaylock-plugin command
  // is only noted in the report and the status stays 0.
  out << "glimmer-desktop: " << InstallReport(paths, result.Saver) << "  Wayland lock screen (swaylock-plugin): "
      << SwaylockPluginCommand(result.Saver.Path).value_or("(none: the path holds a quote, $, ` or \\)") << "\n"
      << "  Wayland wallpaper (sway's config): " << WallpaperLine(result.Saver.Path) << "\n";
  return 0;
}

int WaylandLock(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out,
                std::ostream& err) {
  if (args.size() != 2) {
    err << USAGE;
    return EXIT_USAGE;
  }
  const SwayLockResult result = WriteSwayLock(paths, args[1]);
  if (!result.Ok) {
    err << "glimmer-desktop: " << result.Error << "\n";
    return EXIT_FAILED;
  }
  out << "lock screen: " << SwaylockPluginCommand(result.SaverPath).value_or("") << "\n"
      << "wallpaper:   " << WallpaperLine(result.SaverPath) << "\n";
  // An empty File with Ok set means that nothing was written because the sway folder is absent.
  // The lines printed above are then for the user to copy, and the command still succeeds.
  if (result.File.empty()) {
    out << "glimmer-desktop: no " << paths.SwayConfigDir
        << ": put these lines in your compositor's configuration\n";
  } else {
    out << "glimmer-desktop: wrote " << result.File << " (sway reads it at its next start or reload)\n";
  }
  return 0;
}

int Remove(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out, std::ostream& err) {
  // The name must be one argument, so a name with blanks has to be quoted in the shell.
  if (args.size() != 2) {
    err << USAGE;
    return EXIT_USAGE;
  }
  const DesktopResult result = RemoveSaver(paths, args[1]);
  if (!result.Ok) {
    err << "glimmer-desktop: " << result.Error << "\n";
    return EXIT_FAILED;
  }
  out << "glimmer-desktop: removed \"" << result.Saver.Name << "\" (" << result.Saver.Path << ")\n";
  return 0;
}

int List(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << USAGE;
    return EXIT_USAGE;
  }
  // One line per saver with tabs between the fields. The third field appears only for a saver that
  // XScreenSaver does not list.
  for (const InstalledSaver& s : ListSavers(paths)) {
    out << s.Name << "\t" << s.Path << (s.InXScreenSaver ? "" : "\t(not in ~/.xscreensaver)") << "\n";
  }
  return 0;
}

}  // namespace

int RunGlimmerDesktop(const std::vector<std::string>& args, const DesktopPaths& paths, std::ostream& out,
                      std::ostream& err) {
  // Has to come first, as args[0] is read right after it.
  if (args.empty()) {
    err << USAGE;
    return EXIT_USAGE;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    out << USAGE;
    return 0;
  }
  if (command == "install") return Install(args, paths, out, err);
  if (command == "remove") return Remove(args, paths, out, err);
  if (command == "list") return List(args, paths, out, err);
  if (command == "wayland-lock") return WaylandLock(args, paths, out, err);
  err << "glimmer-desktop: unknown command " << command << "\n" << USAGE;
  return EXIT_USAGE;
}
