#!/usr/bin/env bash
# The time from starting a made saver to its first picture on the screen,
# on SDL under Xvfb at 1920x1080: a saver holding one stored 640x480
# picture, white, centred on black, watched at the screen's centre by
# first_picture_watch (built with the benchmarks). RUNS runs; prints each
# and the median. The aim is at most 100 ms.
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

. "$(dirname "$0")/xvfb.sh"

times=()
for run in $(seq "$runs"); do
  mkdir -p "$work/run$run"
  t=$(DISPLAY="$display" GLIMMER_BACKEND=sdl GLIMMER_WINDIR="$work/run$run" XDG_RUNTIME_DIR="$work/run$run" \
      SDL_AUDIODRIVER=dummy "$build/bench/first_picture_watch" 960 540 ffffff 5000 "$work/first.scr" /s)
  echo "run $run: $t ms"
  times+=("$t")
  sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "median: %.1f ms (best %.1f, worst %.1f) over %d runs; aim: at most 100 ms\n", m, v[1], v[NR], NR }'
