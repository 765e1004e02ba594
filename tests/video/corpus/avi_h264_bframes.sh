#!/usr/bin/env bash
# makes: avi_h264_bframes.avi
# H.264 with B-frames in AVI (later camcorders and converters): frames stored in decoding order
# without presentation times, and a codec whose frame types are not inspected.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -c:v libx264 -preset veryfast -bf 2 -b_strategy 0 -g 25 -crf 28 -pix_fmt yuv420p \
    -c:a libmp3lame -b:a 96k -f avi "$1"
