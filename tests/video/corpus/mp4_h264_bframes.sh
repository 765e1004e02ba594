#!/usr/bin/env bash
# makes: mp4_h264_bframes.mp4
# Phone or camera clip: H.264 with three B-frames (some of them references) in MP4 at
# 30000/1001 fps, with AAC sound: frames stored out of display order, presentation times kept.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2.002 \
    -c:v libx264 -preset veryfast -bf 3 -b_strategy 0 -g 30 -crf 28 -pix_fmt yuv420p \
    -c:a aac -b:a 64k "$1"
