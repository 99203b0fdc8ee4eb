# Sourced by the benches that run on an X server of their own: starts
# Xvfb at $screen (1920x1080 unless the caller set it) on the first free
# display number from :90 to :120 (BENCH_DISPLAY_FIRST, or
# BENCH_FIRST_DISPLAY, and BENCH_DISPLAY_LAST choose other numbers), and
# sets display (":N") and xvfb (its process id, for the caller's clean-up).
display=""
first_display="${BENCH_DISPLAY_FIRST:-${BENCH_FIRST_DISPLAY:-90}}"
for n in $(seq "$first_display" "${BENCH_DISPLAY_LAST:-$((first_display + 30))}"); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 "${screen:-1920x1080}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
sleep 0.5
