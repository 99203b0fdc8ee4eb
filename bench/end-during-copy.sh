#!/usr/bin/env bash
# How soon a made saver ends on SIGTERM while it copies a large stored
# movie (500 MB unless given) out to its temporary file: headless on the
# real clock, the signal sent 50 ms after the copy's file appears. RUNS
# runs; prints each and the median, and says when a copy was left behind.
# The aim is at most 100 ms.
# Usage: bench/end-during-copy.sh BUILD_DIR [RUNS] [MEGABYTES]
set -euo pipefail
build="${1:?usage: bench/end-during-copy.sh BUILD_DIR [RUNS] [MEGABYTES]}"
runs="${2:-7}"
megabytes="${3:-500}"
[ -x "$build/glimmer-make" ] || { echo "no $build/glimmer-make: build Glimmer first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A short movie grown to the size with noise after it: the saver is ended
# while it copies the bytes, long before it would play them.
ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=160x120:rate=15:duration=1 -c:v msvideo1 "$work/large.avi"
head -c "${megabytes}M" /dev/urandom >>"$work/large.avi"
"$build/glimmer-make" "$work/LARGE.SCR" "Large movie" "$work/large.avi,0,0,64,10,0" >/dev/null
rm "$work/large.avi"
mkdir -p "$work/windows"

times=()
for run in $(seq "$runs"); do
  rm -rf "$work/tmp"
  mkdir "$work/tmp"
  GLIMMER_BACKEND=headless GLIMMER_CLOCK=real GLIMMER_SCREEN=640x480 GLIMMER_WINDIR="$work/windows" \
    TMPDIR="$work/tmp" "$work/LARGE.SCR" /s 2>/dev/null &
  saver=$!
  until compgen -G "$work/tmp/GM*" >/dev/null; do sleep 0.001; done
  sleep 0.05
  start=$(date +%s%N)
  kill -TERM "$saver"
  status=0
  wait "$saver" || status=$?
  took=$((($(date +%s%N) - start) / 1000000))
  left=""
  compgen -G "$work/tmp/GM*" >/dev/null && left=", its copy left behind"
  echo "run $run: ended in $took ms with status $status$left"
  times+=("$took")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$((${#sorted[@]} / 2))]} ms (aim: at most 100 ms)"
