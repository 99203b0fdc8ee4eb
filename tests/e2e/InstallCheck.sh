#!/bin/sh
# cmake --install into a fresh prefix: every program as built, byte for
# byte (nothing stripped: glimmer's built-in picture follows its ELF
# image, and the setup program's fields lie at fixed offsets), and the menu
# entry, icon, theme and settings description there.
set -eu
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in glimmer glimmer-make glimmer-desktop glimmer-frames; do
  cmp "$build/$program" "$prefix/bin/$program"
done
cmp "$build/GMSETUP.EXE" "$prefix/libexec/glimmer/GMSETUP.EXE"
for file in share/applications/glimmer.desktop share/icons/hicolor/scalable/apps/glimmer.svg \
            share/xscreensaver/config/glimmer.xml share/applications/screensavers/glimmer.desktop; do
  test -s "$prefix/$file" || { echo "missing: $file" >&2; exit 1; }
done
grep -q '<command arg="--root"/>' "$prefix/share/xscreensaver/config/glimmer.xml"
# The installed glimmer shows its built-in picture as the built one does
# (a stripped copy would show the message of a missing picture instead).
for which in built installed; do
  program="$build/glimmer"
  [ "$which" = installed ] && program="$prefix/bin/glimmer"
  mkdir -p "$prefix/run-$which"
  printf 'at 3000 snapshot %s\nat 3001 stop\n' "$prefix/run-$which/screen.png" > "$prefix/run-$which/script"
  GLIMMER_BACKEND=headless GLIMMER_CLOCK=virtual GLIMMER_WINDIR="$prefix/run-$which" \
    XDG_RUNTIME_DIR="$prefix/run-$which" GLIMMER_SCRIPT="$prefix/run-$which/script" "$program" /s
done
cmp "$prefix/run-built/screen.png" "$prefix/run-installed/screen.png"

# The installed maker finds the installed setup program: a save with "Make
# Install Program" puts a copy of it beside the new saver, and that copy
# installs the saver into a home's XScreenSaver list and theme folder.
run="$prefix/run-setup"
mkdir -p "$run/windows" "$run/home"
printf 'BM stored as it is' > "$run/picture.bmp"
printf '[Screen Saver.Glimmer]\nimage1=%s,0,0,0,1,10,,Centered\nFileSave=%s/\nMakeSetup=1\n' \
  "$run/picture.bmp" "$run" > "$run/windows/CONTROL.INI"
printf 'at 300 key Alt+S\nat 600 type pictures\nat 700 key Return\nat 1100 type Two Pictures\nat 1200 key Return\nat 1700 key Return\nat 2000 key Escape\nat 2500 stop\n' \
  > "$run/script"
GLIMMER_BACKEND=headless GLIMMER_CLOCK=virtual GLIMMER_WINDIR="$run/windows" XDG_RUNTIME_DIR="$run" \
  GLIMMER_SCRIPT="$run/script" "$prefix/bin/glimmer" 2> "$run/errors"
if grep -q 'Setup was not created' "$run/errors"; then cat "$run/errors" >&2; exit 1; fi
test -x "$run/GMSETUP.EXE" || { echo "no GMSETUP.EXE beside the saver" >&2; exit 1; }
env -u XDG_DATA_HOME HOME="$run/home" "$run/GMSETUP.EXE" > /dev/null
grep -qF "$run/home/.local/share/glimmer/savers/PICTURES.SCR --root" "$run/home/.xscreensaver"
test -s "$run/home/.local/share/applications/screensavers/glimmer-pictures-scr.desktop"
