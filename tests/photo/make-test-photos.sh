#!/bin/sh
# Makes the test photos with the ffmpeg command. The
# photos are four quarters, each one colour: yellow at the top left, green
# at the top right, red at the bottom left, blue at the bottom right; so a
# pixel tells which way up the picture is shown.
#   quad.{jpg,png,gif,webp,tiff}  64 x 32
#   alpha.png                     64 x 32, its left half transparent
#   wide.jpg                      3000 x 2000
#   large.jpg                     4000 x 3000
#   small.jpg                     300 x 200
# Usage: make-test-photos.sh FFMPEG OUTDIR
set -eu
ffmpeg="$1"
out="$2"
mkdir -p "$out"

quad="r='255*lt(X,W/2)':g='255*lt(Y,H/2)':b='255*gte(X,W/2)*gte(Y,H/2)'"
photo() {  # SIZE NAME OPTIONS...
  size="$1" name="$2"
  shift 2
  "$ffmpeg" -v error -y -f lavfi -i "color=c=black:size=$size:duration=1,format=rgb24,geq=$quad" \
    -frames:v 1 "$@" "$out/$name"
}
photo 64x32 quad.jpg -q:v 2
photo 64x32 quad.png
photo 64x32 quad.gif
photo 64x32 quad.webp -lossless 1
photo 64x32 quad.tiff
photo 3000x2000 wide.jpg -q:v 5
photo 4000x3000 large.jpg -q:v 8
photo 300x200 small.jpg -q:v 2
"$ffmpeg" -v error -y -f lavfi -i "color=c=black:size=64x32:duration=1,format=rgba,geq=$quad:a='255*gte(X,W/2)'" \
  -frames:v 1 "$out/alpha.png"

touch "$out/photos.stamp"
