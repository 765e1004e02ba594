#!/usr/bin/env bash
# makes: one_frame_mpeg.mpg
# A title card: an MPEG-1 system stream holding one picture (NTSC rate, 30000/1001 fps) and two
# seconds of MP2 audio.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -frames:v 1 -c:v mpeg1video -c:a mp2 -b:a 128k -f mpeg "$1"
