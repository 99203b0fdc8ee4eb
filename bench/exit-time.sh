#!/usr/bin/env bash
# How long the maker takes to end on a busy machine: LOAD busy processes
# (stress when installed, else shell loops) keep the cores full and
# WRITERS processes keep the disk busy (each writing 200 MB and flushing
# it, again and again: the traffic beside which a flush of CONTROL.INI
# waits longest), while the maker, on SDL under Xvfb, is ended RUNS times
# in each of three ways:
#   esc     Esc with nothing changed (nothing to write)
#   exit    Make Install Program clicked, then Exit Program (the options
#           are written as it closes)
#   saver   a made saver's setup: Password Protected toggled, then OK
# An end is timed from a snapshot the script takes just before the key (its
# file's time) to the exit of the process. Prints each way's median, 99th
# percentile and worst; the aim is a 99th percentile of at most 200 ms.
# Usage: bench/exit-time.sh BUILD_DIR [RUNS] [LOAD] [WRITERS]   (a Release
# build; defaults 50, 8 and 1)
set -euo pipefail
build="${1:?usage: bench/exit-time.sh BUILD_DIR [RUNS] [LOAD] [WRITERS]}"
runs="${2:-50}"
load="${3:-8}"
writers="${4:-1}"
for tool in "$build/glimmer" "$build/glimmer-make"; do
  [ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb=""
busy=()
cleanup() {
  # Each busy process leads a process group of its own (setsid), which
  # goes with it: stress's workers, a writer's dd.
  for pid in "${busy[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ffmpeg -loglevel error -y -f lavfi -i color=navy:size=64x48 -frames:v 1 -pix_fmt bgr24 "$work/one.bmp"
"$build/glimmer-make" "$work/SAVER.SCR" "Exit bench" "$work/one.bmp" >/dev/null
mkdir -p "$work/windows"
printf '[Screen Saver.Glimmer]\nimage1=%s,0,0,64,10,10,,Floating\n' "$work/one.bmp" > "$work/windows/CONTROL.INI"

. "$(dirname "$0")/xvfb.sh"

# Runs program with argument under a script; prints its end time in ms.
end_time() {
  local program="$1" argument="$2" script="$3"
  rm -f "$work/mark.png"
  printf '%s' "$script" > "$work/script.txt"
  DISPLAY="$display" GLIMMER_BACKEND=sdl GLIMMER_SCREEN=1024x768 GLIMMER_WINDIR="$work/windows" \
    XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy GLIMMER_SCRIPT="$work/script.txt" \
    "$program" $argument >/dev/null 2>&1
  local end mark
  end=$(date +%s%N)
  mark=$(stat -c %.9Y "$work/mark.png" | tr -d .)
  echo $(((end - mark) / 1000000))
}

# Where "Make Install Program" (702) is: the middle of its line in the
# maker's list of windows.
end_time "$build/glimmer" "" "at 600 windows $work/windows.txt
at 600 snapshot $work/mark.png
at 700 key Escape
" >/dev/null
read -r click_x click_y < <(awk -F'\t' '$4 == 702 { print $5 + int($7 / 2), $6 + int($8 / 2) }' "$work/windows.txt")
[ -n "${click_x:-}" ] || { echo "Make Install Program not found in the maker's window" >&2; exit 1; }

if command -v stress >/dev/null; then
  setsid stress --cpu "$load" >/dev/null 2>&1 &
  busy+=($!)
else
  for _ in $(seq "$load"); do
    setsid sh -c 'while :; do :; done' &
    busy+=($!)
  done
fi
for n in $(seq "$writers"); do
  setsid sh -c 'while :; do dd if=/dev/zero of="$0" bs=1M count=200 conv=fdatasync status=none; done' "$work/fill$n" &
  busy+=($!)
done
sleep 2

declare -A scripts=(
  [esc]="at 600 snapshot $work/mark.png
at 600 key Escape
"
  [exit]="at 400 click $click_x $click_y
at 600 snapshot $work/mark.png
at 600 key Escape
"
  [saver]="at 400 key Alt+P
at 600 snapshot $work/mark.png
at 600 key Return
"
)
report=()
for way in esc exit saver; do
  program="$build/glimmer"
  argument=""
  if [ "$way" = saver ]; then
    program="$work/SAVER.SCR"
    argument="/c"
  fi
  times=()
  for _ in $(seq "$runs"); do times+=("$(end_time "$program" "$argument" "${scripts[$way]}")"); done
  report+=("$(printf '%s\n' "${times[@]}" | sort -n | awk -v way="$way" '{ v[NR] = $1 }
    END { p99 = v[int(NR * 0.99 + 0.999)]; printf "%-5s median %d ms, 99th percentile %d ms, worst %d ms over %d ends%s\n",
          way, v[int((NR + 1) / 2)], p99, v[NR], NR, p99 <= 200 ? "" : "  (over the aim)" }')")
done
printf 'load average while busy: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${report[@]}"
echo "aim: a 99th percentile of at most 200 ms with $load busy processes and $writers disk writers"
