#!/usr/bin/env bash
# makes: avi_h264_444_odd.avi
# A screen recording kept at full colour: H.264 with 4:4:4 pictures of an odd size (333x187) at
# 7.5 frames per second, AC-3 5.1 at 48 kHz, one second.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=320x180:rate=7.5:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 \
    -filter_complex "[0:v]scale=333:187,format=yuv444p[v];[1:a]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[a]" \
    -map "[v]" -map "[a]" -c:v libx264 -preset veryfast -bf 0 -crf 30 -c:a ac3 -b:a 192k "$1"
