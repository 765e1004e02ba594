#!/usr/bin/env bash
# makes: asf_mpeg4_bframes.wmv
# ASF holding video whose frames are stored out of display order with millisecond presentation
# times, at 30000/1001 fps: what VC-1 (WMV 9) files from Windows encoders are like. Debian's
# ffmpeg has no VC-1 encoder, so MPEG-4 part 2 with two B-frames stands in for it: the container
# side (reordered packets, times in milliseconds) is the same.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=44100 -t 2.002 \
    -c:v mpeg4 -bf 2 -g 15 -q:v 4 -c:a wmav2 -b:a 64k -f asf "$1"
