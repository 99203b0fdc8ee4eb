#!/usr/bin/env bash
# The time from starting a made saver to its first picture on the screen,
# on SDL under Xvfb at 1920x1080: a saver holding one stored 640x480
# bitmap, white, centred on black, and one whose entry is a stored
# 24-megapixel (6000x4000) white JPEG, watched at the screen's centre by
# first_picture_watch (built with the benchmarks). RUNS runs each; prints
# each and the median. The aims are at most 100 ms for the bitmap and
# 150 ms for the photo. BENCH_FIRST_DISPLAY sets the first X display
# number tried (xvfb.sh).
# Usage: bench/first-picture.sh BUILD_DIR [RUNS]   (a Release build with
# the benchmarks: cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
build="${1:?usage: bench/first-picture.sh BUILD_DIR [RUNS]}"
runs="${2:-10}"
for tool in "$build/glimmer-make" "$build/bench/first_picture_watch"; do
  [ -x "$tool" ] || { echo "no $tool: build the benchmarks first" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ffmpeg -loglevel error -y -f lavfi -i color=white:size=640x480 -frames:v 1 -pix_fmt bgr24 "$work/white.bmp"
"$build/glimmer-make" "$work/first.scr" "First picture" "$work/white.bmp,0,0,0,10,10,,Centered" >/dev/null
ffmpeg -loglevel error -y -f lavfi -i color=white:size=6000x4000 -frames:v 1 -q:v 2 "$work/white.jpg"
"$build/glimmer-make" "$work/photo.scr" "First photo" "$work/white.jpg,0,0,0,10,10,,Centered" >/dev/null

. "$(dirname "$0")/xvfb.sh"

# measure NAME SAVER AIM_MS: RUNS starts of the saver, each timed.
measure() {
  local name="$1" saver="$2" aim="$3" t run
  local times=()
  for run in $(seq "$runs"); do
    rm -rf "$work/run"
    mkdir -p "$work/run"
    t=$(DISPLAY="$display" GLIMMER_BACKEND=sdl GLIMMER_WINDIR="$work/run" XDG_RUNTIME_DIR="$work/run" \
        SDL_AUDIODRIVER=dummy "$build/bench/first_picture_watch" 960 540 ffffff 5000 "$saver" /s)
    echo "$name, run $run: $t ms"
    times+=("$t")
    sleep 0.3
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$name" -v aim="$aim" '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s: median %.1f ms (best %.1f, worst %.1f) over %d runs; aim: at most %d ms\n", n, m, v[1], v[NR], NR, aim }'
}

measure "640x480 bitmap" "$work/first.scr" 100
measure "24-megapixel JPEG" "$work/photo.scr" 150
