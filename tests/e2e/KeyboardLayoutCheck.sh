#!/bin/bash
# The maker on SDL under an X server of its own with a German keyboard
# layout: a path typed with xdotool into the file dialog, with the layout's
# own keys (ü, Shift+7 for /, Ö) and a dead key (´ then e gives é), reaches
# the File Name box exactly as typed, chooses the file, and its entry is
# stored in CONTROL.INI as UTF-8.
set -euo pipefail
glimmer="$1"
for tool in Xvfb xdotool setxkbmap iconv; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

source "$(dirname "$0")/OwnXServer.sh"

start_own_x_server 1280x1024
# A busy server may not take the layout at the first try.
for _ in $(seq 20); do
  setxkbmap -layout de 2>/dev/null && setxkbmap -query 2>/dev/null | grep -q '^layout: *de$' && break
  sleep 0.2
done
setxkbmap -query | grep -q '^layout: *de$' || { echo "the layout did not change: $(setxkbmap -query 2>&1)" >&2; exit 1; }

folder="$dir/Küste"
mkdir -p "$folder" "$dir/windows"
# A 2x2 8-bit bitmap: its headers, a black colour table and the pixels.
{
  printf 'BM\x3e\x04\0\0\0\0\0\0\x36\x04\0\0'
  printf '\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x08\0\0\0\0\0\x08\0\0\0'
  head -c 16 /dev/zero
  head -c 1032 /dev/zero
} > "$folder/Ölé.bmp"

# The window list every 200 ms, which the steps below wait on.
list="$dir/list.txt"
for t in $(seq 200 200 60000); do echo "at $t windows $list"; done > "$dir/script"
echo "at 60000 stop" >> "$dir/script"
GLIMMER_BACKEND=sdl GLIMMER_WINDIR="$dir/windows" GLIMMER_SCRIPT="$dir/script" \
  XDG_RUNTIME_DIR="$dir" ASAN_OPTIONS=detect_leaks=0 "$glimmer" > "$dir/stdout" 2> "$dir/stderr" &
program=$!

# Waits until the window list holds a line matching the pattern.
wait_for() {
  for _ in $(seq 150); do
    grep -q -- "$1" "$list" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "never came: $1" >&2
  cat "$dir/stderr" >&2
  exit 1
}
# Clicks at a point of the program's screen.
click() {
  xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1
}
# The centre of the window whose class and text match, in screen pixels.
centre_of() {
  awk -F'\t' -v class="$1" -v text="$2" '$3 == class && $15 == text { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' "$list"
}

wait_for $'\tGlimmerConfigDialog\t'
window=""
for _ in $(seq 150); do
  window="$(xdotool search --name '^Glimmer$' 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the maker's window never came" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y
read -r x y < <(centre_of LISTBOX '<Click here to add an image to the list>')
click "$x" "$((y - 80))"  # the list's first line, near its top
wait_for 'Select a .BMP'
sleep 1  # the File Name box has the focus and its text selected

xdotool type --delay 40 "$folder/Öl"
xdotool key --delay 80 dead_acute e
xdotool type --delay 40 ".bmp"
# The File Name box once the last character is in.
typed=""
for _ in $(seq 50); do
  typed="$(awk -F'\t' '$3 == "EDIT" && $4 == 100 { print $15 }' "$list" 2>/dev/null)"
  [ "${typed%.bmp}" != "$typed" ] && break
  sleep 0.1
done
[ "$typed" = "$folder/Ölé.bmp" ] || { echo "typed \"$folder/Ölé.bmp\", the box shows \"$typed\"" >&2; exit 1; }
xdotool key Return

wait_for $'\t&Basic Colors:$'
xdotool key Return  # the colour dialog's OK
for _ in $(seq 50); do grep -q $'\t&Basic Colors:$' "$list" || break; sleep 0.1; done
read -r x y < <(centre_of BUTTON '&Ok')
click "$x" "$y"

for _ in $(seq 100); do
  grep -q '^image1=' "$dir/windows/CONTROL.INI" 2>/dev/null && break
  sleep 0.1
done
grep -q "^image1=$folder/Ölé.bmp," "$dir/windows/CONTROL.INI" || { cat "$dir/windows/CONTROL.INI" >&2; exit 1; }
iconv -f UTF-8 -t UTF-8 "$dir/windows/CONTROL.INI" >/dev/null
echo "typed and stored: $folder/Ölé.bmp"
