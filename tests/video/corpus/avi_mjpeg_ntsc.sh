#!/usr/bin/env bash
# makes: avi_mjpeg_ntsc.avi
# Camera clip: motion JPEG in AVI at 30000/1001 fps with 16-bit PCM, 1.5 s. Every frame is a key
# frame, but no frame time past the first is a whole number of milliseconds.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=22050 -t 1.5015 \
    -c:v mjpeg -q:v 5 -pix_fmt yuvj422p -c:a pcm_s16le -f avi "$1"
