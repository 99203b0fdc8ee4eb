#!/bin/sh
# Makes the test movies with the ffmpeg command. Every frame is one
# colour code: red 5 x the frame's number, green 60 in the top half and
# 180 in the bottom half, blue 120; so a pixel tells which frame is shown
# and which way up. The sound is a 440 Hz tone, 16-bit PCM.
#   pattern-<codec>.avi  160 x 120, 15 frames a second, 2 s, in each codec
#                        of the period that ffmpeg encodes
#   movie-3s.avi         80 x 60, 15 frames a second, 3 s, raw frames
#   pattern-h264.mp4, pattern-vp9.webm, pattern-mkv.mkv (H.264 and Opus)
#                        the pattern in today's containers, when ffmpeg has
#                        their encoders
#   pattern-mov.mov      the pattern as Motion JPEG with PCM sound, as
#                        cameras write it (ffmpeg's own encoders)
# Usage: make-test-movies.sh FFMPEG OUTDIR
set -eu
ffmpeg="$1"
out="$2"
mkdir -p "$out"

movie() {  # NAME SIZE SECONDS VIDEO-OPTIONS...
  name="$1" size="$2" seconds="$3"
  shift 3
  "$ffmpeg" -v error -y \
    -f lavfi -i "color=c=black:size=$size:rate=15:duration=$seconds,format=rgb24,geq=r='5*N':g='if(lt(Y,H/2),60,180)':b=120" \
    -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=$seconds" \
    "$@" -c:a pcm_s16le -ac 1 "$out/$name.avi"
}

modern() {  # FILE ENCODER SOUND-ENCODER PIXEL-FORMAT VIDEO-OPTIONS...
  file="$1" video="$2" sound="$3" pixels="$4"
  shift 4
  if "$ffmpeg" -hide_banner -encoders 2>/dev/null | grep -q " $video "; then
    "$ffmpeg" -v error -y \
      -f lavfi -i "color=c=black:size=160x120:rate=15:duration=2,format=rgb24,geq=r='5*N':g='if(lt(Y,H/2),60,180)':b=120" \
      -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2" \
      -c:v "$video" -pix_fmt "$pixels" "$@" -c:a "$sound" -ac 1 "$out/$file"
  fi
}

movie pattern-rawvideo 160x120 2 -c:v rawvideo -pix_fmt bgr24
movie pattern-msvideo1 160x120 2 -c:v msvideo1
if "$ffmpeg" -hide_banner -encoders 2>/dev/null | grep -q ' cinepak '; then
  movie pattern-cinepak 160x120 2 -c:v cinepak
fi
movie movie-3s 80x60 3 -c:v rawvideo -pix_fmt bgr24
modern pattern-h264.mp4 libx264 aac yuv420p -preset ultrafast -qp 0
modern pattern-vp9.webm libvpx-vp9 libopus yuv420p -deadline realtime -cpu-used 8 -lossless 1
modern pattern-mkv.mkv libx264 libopus yuv420p -preset ultrafast -qp 0
modern pattern-mov.mov mjpeg pcm_s16le yuvj420p -q:v 1
touch "$out/movies.stamp"
