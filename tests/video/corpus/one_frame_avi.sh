#!/usr/bin/env bash
# makes: one_frame_avi.avi
# A single picture saved as video: an AVI holding one MPEG-4 frame and no audio.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25 \
    -frames:v 1 -c:v mpeg4 -f avi "$1"
