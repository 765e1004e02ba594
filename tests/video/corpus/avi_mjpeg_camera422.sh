#!/usr/bin/env bash
# makes: avi_mjpeg_camera422.avi
# A still camera's movie mode: Motion JPEG with 4:2:2 full-range pictures at 1000000/33333 frames
# per second (the rate such cameras write as 33333 microseconds per frame), 16-bit PCM mono at
# 8 kHz, one second.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=320x240:rate=30:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 \
    -c:v mjpeg -pix_fmt yuvj422p -q:v 24 -r 1000000/33333 -c:a pcm_s16le -ac 1 "$1"
