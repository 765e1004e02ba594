#!/usr/bin/env bash
# makes: avi_mpeg4_bframes.avi
# MPEG-4 part 2 in AVI with two B-frames between references, as later encoders store them: one
# frame per chunk in decoding order, and AVI keeps no presentation times.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -c:v mpeg4 -bf 2 -g 12 -q:v 4 -c:a libmp3lame -b:a 96k -f avi "$1"
