#!/bin/sh
# Runs a test that needs an X server: on the run's own (GLIMMER_TEST_DISPLAY,
# which scripts/test starts for the whole run), else on one of the test's
# own through xvfb-run. Never on the user's display.
# Usage: OnXServer.sh WIDTHxHEIGHT COMMAND [ARGUMENTS...]
size="$1"
shift
if [ -n "${GLIMMER_TEST_DISPLAY:-}" ]; then
  DISPLAY="$GLIMMER_TEST_DISPLAY" exec "$@"
fi
if ! command -v xvfb-run >/dev/null; then
  echo "needs an X server: run scripts/test, or install xvfb" >&2
  exit 77
fi
# -noreset: the server does not reset (and refuse connections for a moment)
# each time the test closes its last window.
exec xvfb-run -a -s "-noreset -screen 0 ${size}x24" "$@"
