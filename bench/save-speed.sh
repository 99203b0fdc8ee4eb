#!/usr/bin/env bash
# The time glimmer-make (which flushes what it wrote) takes to make a saver
# of 75 MB of stored pictures,
# beside cat of the same bytes into one file followed by sync: the aim is
# at most 1.3 times. Run by hand: bench/save-speed.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: bench/save-speed.sh BUILD_DIR}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Five 15 MB files that begin as bitmaps do (glimmer-make checks the first
# bytes); the rest is random, so nothing compresses or shares.
files=()
for i in 1 2 3 4 5; do
  { printf 'BM'; head -c $((15 * 1024 * 1024 - 2)) /dev/urandom; } > "$work/p$i.bmp"
  files+=("$work/p$i.bmp")
done
sync

best() {  # best of three runs of "$@", in seconds
  local best="" t start end
  for _ in 1 2 3; do
    rm -f "$work/out" "$work/out.cat"
    sync
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best="$t"; fi
  done
  echo "$best"
}

make_time=$(best bash -c 'tool="$0"; out="$1"; shift; "$tool" "$out" Bench "$@"' "$build/glimmer-make" "$work/out" "${files[@]}")
cat_time=$(best sh -c 'out="$0"; shift; cat "$@" > "$out" && sync' "$work/out.cat" "$build/glimmer" "${files[@]}")
"$build/glimmer-make" "$work/out" Bench "${files[@]}" >/dev/null
size=$(stat -c %s "$work/out")
echo "glimmer-make: ${make_time} s   cat + sync: ${cat_time} s   saver: $((size / 1024 / 1024)) MB"
awk -v m="$make_time" -v c="$cat_time" 'BEGIN { if (c > 0) printf "ratio: %.2f (aim: at most 1.30)\n", m / c }'
