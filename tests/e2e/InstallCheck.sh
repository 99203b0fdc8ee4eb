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
