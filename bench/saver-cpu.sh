#!/usr/bin/env bash
# How much processor the saver costs while it shows the built-in picture:
#   1. 60 s of virtual time, headless: the work of a minute of show;
#   2. 10 s of real time, headless, at the 55 ms quantum: the share of one core;
#   3. the same on the SDL backend under Xvfb, where xvfb-run exists.
# Usage: bench/saver-cpu.sh [BUILD_DIR]   (a Release build is best)
set -euo pipefail
build="${1:-build/release}"
glimmer="$build/glimmer"
[ -x "$glimmer" ] || { echo "no $glimmer: build first (scripts/run builds build/release)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GLIMMER_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work" ASAN_OPTIONS=detect_leaks=0

cpu_of() {  # prints user+system seconds of the command
  /usr/bin/time -o "$work/time.txt" -f "%U %S" "$@" >/dev/null 2>&1 || true
  awk '{printf "%.2f", $1 + $2}' "$work/time.txt"
}

echo "at 60000 stop" > "$work/minute.txt"
cpu=$(GLIMMER_BACKEND=headless GLIMMER_CLOCK=virtual GLIMMER_SCREEN=1920x1080 GLIMMER_SCRIPT="$work/minute.txt" \
      cpu_of "$glimmer" /s)
echo "60 s of virtual show, 1920x1080 headless: ${cpu} s of processor time"

echo "at 10000 stop" > "$work/ten.txt"
cpu=$(GLIMMER_BACKEND=headless GLIMMER_SCREEN=1920x1080 GLIMMER_SCRIPT="$work/ten.txt" cpu_of "$glimmer" /s)
echo "10 s of real show, 1920x1080 headless: ${cpu} s of processor time ($(awk "BEGIN{printf \"%.1f\", $cpu * 10}")% of one core)"

if command -v xvfb-run >/dev/null; then
  cpu=$(GLIMMER_BACKEND=sdl GLIMMER_SCRIPT="$work/ten.txt" \
        cpu_of xvfb-run -a -s "-screen 0 1920x1080x24" "$glimmer" /s)
  echo "10 s of real show, SDL under Xvfb 1920x1080: ${cpu} s of processor time (glimmer and Xvfb together)"
fi
