# Sourced by scripts/test and the Wayland bench: a headless sway of
# 1920x1080 in a runtime folder of its own. sway will not run as root, so
# root starts it as nobody, through setpriv, which runs it in its own
# process (runuser would stay in between and not pass signals on), so it
# is ended by its own process id.
#   glimmer_start_sway  sets GLIMMER_TEST_SWAY (the runtime folder, with
#                       its log) and sway_pid; false when sway did not start
#   glimmer_stop_sway   ends it and removes the folder
glimmer_start_sway() {
  command -v sway >/dev/null || return 1
  GLIMMER_TEST_SWAY="$(mktemp -d /tmp/glimmer-sway.XXXXXX)"
  export GLIMMER_TEST_SWAY
  local as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$GLIMMER_TEST_SWAY"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1920x1080\n' > "$GLIMMER_TEST_SWAY/config"
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 XDG_RUNTIME_DIR="$GLIMMER_TEST_SWAY" \
    "${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY sway -c "$GLIMMER_TEST_SWAY/config" \
    > "$GLIMMER_TEST_SWAY/log" 2>&1 < /dev/null &
  sway_pid=$!
  local _
  for _ in $(seq 100); do
    compgen -G "$GLIMMER_TEST_SWAY/sway-ipc.*.sock" >/dev/null && return 0
    sleep 0.05
  done
  return 1
}

glimmer_stop_sway() {
  [ -n "${sway_pid:-}" ] || return 0
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=""
  rm -rf "$GLIMMER_TEST_SWAY"
}
