# Sourced by the benches that set a show beside another: runs each for
# $seconds and adds a line to $work/results, then prints the table.
#   measure NAME SERVER_PID COMMAND...  runs the command (its output
#       dropped) for $seconds: its own processor share and the display
#       server's (SERVER_PID) over the same time, both in cores from
#       /proc, their sum from the fifth second on (the show without its
#       start, which a saver that runs for minutes spends once), and its
#       peak resident memory in kB
#   print_table                         the mean of each name's rounds
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # user + system

measure() {
  local name="$1" server="$2"; shift 2
  local start end sstart send own hwm late ownlate slate
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sstart=$(cpu_ticks "$server")
  start=$(date +%s.%N)
  local rest="$seconds" settle=0
  if [ "$seconds" -gt 5 ]; then settle=5; rest=$((seconds - 5)); fi
  sleep "$settle"
  if [ ! -e "/proc/$pid/stat" ]; then echo "$name ended before its time" >&2; return 1; fi
  ownlate=$(cpu_ticks "$pid")
  slate=$(cpu_ticks "$server")
  late=$(date +%s.%N)
  sleep "$rest"
  if [ ! -e "/proc/$pid/stat" ]; then echo "$name ended before its time" >&2; return 1; fi
  own=$(cpu_ticks "$pid")
  hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  send=$(cpu_ticks "$server")
  end=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v o="$own" -v xs="$sstart" -v xe="$send" -v s="$start" -v e="$end" -v t="$ticks" -v m="$hwm" \
    -v ol="$ownlate" -v xl="$slate" -v l="$late" \
    'BEGIN { w = e - s; r = e - l; printf "%s\t%.4f\t%.4f\t%d\t%.4f\n", n, o / t / w, (xe - xs) / t / w, m, (o - ol + xe - xl) / t / r }' \
    >> "$work/results"
}

print_table() {
  echo
  printf '| %-50s | %9s | %8s | %7s | %10s | %8s |\n' "" "own cores" "server" "total" "after 5 s" "peak RSS"
  printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' $(seq 52))" "-----------" "----------" "---------" "------------" "----------"
  awk -F'\t' '
    { if (!($1 in n)) order[++count] = $1; n[$1]++; own[$1] += $2; x[$1] += $3; late[$1] += $5; if ($4 > rss[$1]) rss[$1] = $4 }
    END {
      for (i = 1; i <= count; i++) {
        k = order[i]
        printf "| %-50s | %9.3f | %8.3f | %7.3f | %10.3f | %5d MB |\n", k, own[k] / n[k], x[k] / n[k], (own[k] + x[k]) / n[k], late[k] / n[k], rss[k] / 1024
      }
    }' "$work/results"
}
