#!/usr/bin/env bash
# makes: mpeg2_portrait.mpg
# MPEG-2 program stream from a phone held upright: 1080x1920 at 25 fps for one second, with MP2
# audio. Coarsely quantised so the file stays small; the size is what matters.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1080x1920:rate=25:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 \
    -c:v mpeg2video -q:v 31 -g 25 -bf 2 -c:a mp2 -b:a 64k -f vob "$1"
