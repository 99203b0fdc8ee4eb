#!/usr/bin/env bash
# The six-effect show (a 640x480 24-bit and a 640x480 8-bit entry,
# floating, all six effects, made by glimmer-make from pictures this script
# draws with ffmpeg) on the Wayland backend, on a layer surface of a
# headless sway (pixman), beside the same show on SDL under Xvfb, both at
# 1920x1080: each runs SECONDS seconds, ROUNDS rounds, taking turns, and
# the table gives its own processor share, its display server's over the
# same time (sway, Xvfb; in cores, from /proc), their sum, and its peak
# resident memory.
# Usage: bench/wayland-beside-x.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
build="${1:-build/release}"
seconds="${2:-20}"
rounds="${3:-2}"

for tool in "$build/glimmer" "$build/glimmer-make"; do
  [ -x "$tool" ] || { echo "no $tool: build first (scripts/run builds build/release)" >&2; exit 1; }
done
for tool in Xvfb sway ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
sway_pid=""
. "$(dirname "$0")/../scripts/headless-sway.sh"
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  glimmer_stop_sway
  rm -rf "$work"
}
trap cleanup EXIT

ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=640x480 -frames:v 1 -pix_fmt bgr24 "$work/p24.bmp"
ffmpeg -loglevel error -y -f lavfi -i mandelbrot=size=640x480 -frames:v 1 -pix_fmt pal8 "$work/p8.bmp"
effects="Flip,Twirl,Invert,FadeOut,Wipe,DropOut"
"$build/glimmer-make" "$work/effects.scr" "Effects" \
  "$work/p24.bmp,0,0,64,10,10,,Floating,$effects" "$work/p8.bmp,0,0,64,10,10,,Floating,$effects" >/dev/null

. "$(dirname "$0")/xvfb.sh"
glimmer_start_sway || { echo "sway did not start:" >&2; tail -n 5 "$GLIMMER_TEST_SWAY/log" >&2; exit 1; }
wayland="$(compgen -G "$GLIMMER_TEST_SWAY/wayland-[0-9]*" | grep -v '\.lock$' | head -n 1)"

. "$(dirname "$0")/measure.sh"
common=(GLIMMER_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy)
for round in $(seq "$rounds"); do
  echo "round $round of $rounds ($seconds s each)" >&2
  measure "six effects, Wayland layer surface (sway)" "$sway_pid" \
    env -u DISPLAY "${common[@]}" WAYLAND_DISPLAY="$wayland" "$work/effects.scr" --layer
  measure "six effects, SDL under Xvfb" "$xvfb" \
    env -u WAYLAND_DISPLAY "${common[@]}" DISPLAY="$display" GLIMMER_BACKEND=sdl "$work/effects.scr" /s
done
print_table
