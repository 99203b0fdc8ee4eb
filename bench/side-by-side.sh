#!/usr/bin/env bash
# Glimmer's saver beside two of XScreenSaver's, under one Xvfb at SCREEN
# (1920x1080 unless given): each runs SECONDS seconds, ROUNDS rounds, and
# the table gives its own processor share, the X server's share over the
# same time (both in cores, from /proc), their sum, and its peak resident
# memory.
#   Glimmer, effects: a 640x480 24-bit and a 640x480 8-bit entry, floating,
#                     all six effects
#   Glimmer, floating: the same two entries, floating, no effects
#   Glimmer, photo with effects: one 4000x3000 JPEG entry (fitted to the
#                     screen), floating, all six effects
#   Glimmer, photo floating: the same photo, floating, no effects
#   glslideshow: the same photos (OpenGL, Mesa's software renderer under
#                     Xvfb)
#   blitspin: one image, 2-D
#   moving picture floor: a picture of the fitted photo's size copied a
#                     pixel further at every 55 ms tick from a pixmap the
#                     server holds, and nothing else (bench/
#                     MovingPictureFloor.cpp): the least a client moving
#                     that photo makes the X server pay
# The Glimmer shows are made by glimmer-make from pictures this script
# draws with ffmpeg. XScreenSaver's programs come from Debian's
# xscreensaver, xscreensaver-gl and xscreensaver-data-extra packages,
# which the script installs when they are missing (never under CI).
# BENCH_FIRST_DISPLAY sets the first X display number tried (xvfb.sh).
# Usage: bench/side-by-side.sh [BUILD_DIR] [SECONDS] [ROUNDS] [SCREEN]
set -euo pipefail
build="${1:-build/release}"
seconds="${2:-20}"
rounds="${3:-2}"
screen="${4:-1920x1080}"
hacks=/usr/libexec/xscreensaver

for tool in "$build/glimmer" "$build/glimmer-make" "$build/bench/moving_picture_floor"; do
  [ -x "$tool" ] || { echo "no $tool: build first (scripts/run builds build/release)" >&2; exit 1; }
done
if [ ! -x "$hacks/blitspin" ] || [ ! -x "$hacks/glslideshow" ]; then
  if [ -n "${CI:-}" ]; then echo "XScreenSaver's programs are not installed; not installing under CI" >&2; exit 1; fi
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y xscreensaver xscreensaver-gl xscreensaver-data-extra >&2
fi
for tool in Xvfb ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the pictures ----
picture() {  # picture SOURCE SIZE PIXEL_FORMAT OUTPUT
  ffmpeg -loglevel error -y -f lavfi -i "$1=size=$2" -frames:v 1 -pix_fmt "$3" "$4"
}
picture testsrc2 640x480 bgr24 "$work/p24.bmp"
picture mandelbrot 640x480 pal8 "$work/p8.bmp"
picture testsrc2 512x512 rgb24 "$work/spin.png"
mkdir -p "$work/photos"
for i in 1 2 3 4; do
  ffmpeg -loglevel error -y -f lavfi -i "mandelbrot=size=4000x3000:start_scale=$i" -frames:v 1 -q:v 3 \
    "$work/photos/photo$i.jpg"
done

effects="Flip,Twirl,Invert,FadeOut,Wipe,DropOut"
"$build/glimmer-make" "$work/effects.scr" "Effects" \
  "$work/p24.bmp,0,0,64,10,10,,Floating,$effects" "$work/p8.bmp,0,0,64,10,10,,Floating,$effects" >/dev/null
"$build/glimmer-make" "$work/floating.scr" "Floating" \
  "$work/p24.bmp,0,0,64,10,10,,Floating" "$work/p8.bmp,0,0,64,10,10,,Floating" >/dev/null
"$build/glimmer-make" "$work/photo-effects.scr" "Photo effects" \
  "$work/photos/photo1.jpg,0,0,64,10,10,,Floating,$effects" >/dev/null
"$build/glimmer-make" "$work/photo-floating.scr" "Photo floating" \
  "$work/photos/photo1.jpg,0,0,64,10,10,,Floating" >/dev/null

# glslideshow reads its photos through xscreensaver-getimage, which takes
# the folder from ~/.xscreensaver.
mkdir -p "$work/home"
printf 'imageDirectory:\t%s\ngrabDesktopImages:\tFalse\nchooseRandomImages:\tTrue\n' "$work/photos" \
  > "$work/home/.xscreensaver"

# The photos' size fitted to the screen, as the saver shows them (4:3).
screen_width="${screen%x*}"
screen_height="${screen#*x}"
if [ $((screen_width * 3)) -ge $((screen_height * 4)) ]; then
  fitted="$((screen_height * 4 / 3)) $screen_height"
else
  fitted="$screen_width $((screen_width * 3 / 4))"
fi

# ---- one X server for every run ----
. "$(dirname "$0")/xvfb.sh"

. "$(dirname "$0")/measure.sh"

# run NAME COMMAND...: one show under the X server, measured.
run() {
  local name="$1"; shift
  measure "$name" "$xvfb" env DISPLAY="$display" HOME="$work/home" GLIMMER_BACKEND=sdl \
    GLIMMER_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy "$@"
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds ($seconds s each)" >&2
  run "Glimmer, 24- and 8-bit entries, all six effects" "$work/effects.scr" /s
  run "Glimmer, two floating entries without effects" "$work/floating.scr" /s
  run "Glimmer, 4000x3000 photo, all six effects" "$work/photo-effects.scr" /s
  run "Glimmer, 4000x3000 photo floating, no effects" "$work/photo-floating.scr" /s
  run "XScreenSaver glslideshow (photos)" "$hacks/glslideshow" -root
  run "XScreenSaver blitspin (one image, 2-D)" "$hacks/blitspin" -root -bitmap "$work/spin.png"
  run "Moving picture floor, ${fitted/ /x} (see its server)" "$build/bench/moving_picture_floor" $fitted
done

echo
echo "screen $screen, $rounds round(s) of $seconds s"
print_table
