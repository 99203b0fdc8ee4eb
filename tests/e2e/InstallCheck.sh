#!/bin/sh
# cmake --install into a fresh prefix: every program as built, byte for
# byte (nothing stripped: glimmer's built-in picture follows its ELF
# image), and the menu entry, icon, theme and settings description there.
set -eu
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in glimmer glimmer-make glimmer-desktop glimmer-frames; do
  cmp "$build/$program" "$prefix/bin/$program"
done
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
