#!/usr/bin/env bash
# makes: mpeg1_bframes.mpg
# MPEG-1 system stream, 176x144 25 fps, two B-frames between references and a key frame every 12
# frames, with MP2 audio: frames are stored out of display order.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -c:v mpeg1video -bf 2 -g 12 -b:v 600k -c:a mp2 -b:a 128k -f mpeg "$1"
