# Sourced by the checks that need an X server of their own (one they
# change or stop): it makes the check's temporary folder (dir) and ends,
# when the check ends however it ends, the program the check started
# (program) and then the X server, and removes the folder.
# start_own_x_server starts Xvfb on a free display and exports DISPLAY;
# stop_own_x_server and stop_program end them earlier.
# -noreset: the server keeps its state (a keyboard layout) when its last
# client goes.
dir="$(mktemp -d)"
program=""
own_xvfb=""

start_own_x_server() {  # SIZE
  local number=""
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1x24" 3>"$dir/displayfd" >/dev/null 2>&1 &
  own_xvfb=$!
  for _ in $(seq 100); do
    number="$(head -n 1 "$dir/displayfd")"
    [ -n "$number" ] && break
    sleep 0.1
  done
  export DISPLAY=":${number:?the X server did not start}"
}

stop_own_x_server() {
  [ -n "$own_xvfb" ] || return 0
  kill "$own_xvfb" 2>/dev/null || true
  wait "$own_xvfb" 2>/dev/null || true
  own_xvfb=""
}

# Ends a program the check started (SIGTERM, then SIGKILL after 10 s) and
# waits for it, so that nothing of the check outlives it.
stop_program() {  # PID
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The program goes before its X server: it must not see the server go.
cleanup_own_x_check() {
  stop_program "$program"
  stop_own_x_server
  rm -rf "$dir"
}
trap cleanup_own_x_check EXIT
