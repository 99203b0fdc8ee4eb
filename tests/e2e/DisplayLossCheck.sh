#!/bin/bash
# The X server goes away under a running program (the session ends, the
# server is stopped): the maker and a made saver playing a stored movie,
# each on SDL on an X server of the check's own, end soon after with
# status 1 and one line that says why, and the saver leaves no copy of
# its movie behind.
# Usage: DisplayLossCheck.sh GLIMMER GLIMMER_MAKE MOVIE
set -euo pipefail
glimmer="$1"
make="$2"
movie="$3"
command -v Xvfb >/dev/null || { echo "needs Xvfb (scripts/setup.sh installs it)" >&2; exit 1; }

source "$(dirname "$0")/OwnXServer.sh"

mkdir -p "$dir/windows" "$dir/tmp"
cp "$movie" "$dir/clip.avi"
"$make" "$dir/M.SCR" M "$dir/clip.avi,0,0,64,1,10" >/dev/null

# check NAME UNTIL COMMAND...: runs the command on a new X server until
# the function UNTIL says it is up, stops the server, and looks at how it ended.
check() {
  local name="$1" until="$2"
  shift 2
  rm -f "$dir/displayfd"
  start_own_x_server 800x600
  GLIMMER_BACKEND=sdl GLIMMER_WINDIR="$dir/windows" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir" \
    ASAN_OPTIONS=detect_leaks=0 "$@" > "$dir/stdout" 2> "$dir/stderr" &
  program=$!
  # Asked once a round and its answer kept: asking again could find the
  # list of a later moment.
  local up=""
  for _ in $(seq 600); do
    "$until" && { up=1; break; }
    sleep 0.1
  done
  if [ -z "$up" ]; then
    local state="still running"
    kill -0 "$program" 2>/dev/null || { state="ended with status 0"; wait "$program" || state="ended with status $?"; }
    program=""
    { echo "$name: never came up on $DISPLAY ($state); its output:"; cat "$dir/stdout" "$dir/stderr"; } >&2
    exit 1
  fi
  sleep 0.5
  stop_own_x_server
  local status=""
  for _ in $(seq 600); do
    if ! kill -0 "$program" 2>/dev/null; then
      status=0
      wait "$program" || status=$?
      break
    fi
    sleep 0.1
  done
  [ -n "$status" ] || { echo "$name: still running 60 s after its X server went"; exit 1; } >&2
  program=""
  [ "$status" = 1 ] || { echo "$name: ended with status $status"; cat "$dir/stderr"; exit 1; } >&2
  grep -q "^glimmer: the X display $DISPLAY went away: the program ends$" "$dir/stderr" ||
    { echo "$name: said"; cat "$dir/stderr"; exit 1; } >&2
  [ -z "$(ls -A "$dir/tmp")" ] || { echo "$name: left $(ls "$dir/tmp")"; exit 1; } >&2
  echo "$name: ended with status 1 once its X server went"
}

# The maker is up once its window list shows its dialog; the saver once
# its movie plays from its copy.
maker_up() { grep -qs $'\tGlimmerConfigDialog\t' "$dir/list.txt"; }
movie_copied() { [ -n "$(ls -A "$dir/tmp")" ]; }
for t in $(seq 200 200 60000); do echo "at $t windows $dir/list.txt"; done > "$dir/script"
check maker maker_up env GLIMMER_SCRIPT="$dir/script" "$glimmer"
check "saver with a stored movie" movie_copied "$dir/M.SCR" /s
