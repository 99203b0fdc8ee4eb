#!/usr/bin/env bash
# The time glimmer-make (which flushes what it wrote) takes to make a saver
# of 75 MB of stored pictures,
# beside cat of the same bytes into one file followed by sync, the two
# taking turns seven times: the aim is at most 1.3 times. Run by hand: bench/save-speed.sh BUILD_DIR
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

# One run of "$@" from a clean start (no output file, nothing dirty), in ms.
timed() {
  rm -f "$work/out" "$work/out.cat"
  sync
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# The two take turns, through the same shell, so that what else the
# machine does falls on both alike; the medians and the best are compared.
make_times=()
cat_times=()
for _ in 1 2 3 4 5 6 7; do
  make_times+=("$(timed sh -c 'tool="$0"; out="$1"; shift; "$tool" "$out" Bench "$@"' "$build/glimmer-make" "$work/out" "${files[@]}")")
  cat_times+=("$(timed sh -c 'out="$0"; shift; cat "$@" > "$out" && sync' "$work/out.cat" "$build/glimmer" "${files[@]}")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
make_time=$(median "${make_times[@]}")
cat_time=$(median "${cat_times[@]}")
make_best=$(best "${make_times[@]}")
cat_best=$(best "${cat_times[@]}")
"$build/glimmer-make" "$work/out" Bench "${files[@]}" >/dev/null
size=$(stat -c %s "$work/out")
echo "glimmer-make: median ${make_time} us (best ${make_best})   cat + sync: median ${cat_time} us (best ${cat_best})   saver: $((size / 1024 / 1024)) MB"
awk -v m="$make_time" -v c="$cat_time" -v mb="$make_best" -v cb="$cat_best" \
  'BEGIN { if (c > 0 && cb > 0) printf "ratio: %.2f of the medians, %.2f of the best (aim: at most 1.30)\n", m / c, mb / cb }'
