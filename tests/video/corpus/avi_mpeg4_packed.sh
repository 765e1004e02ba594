#!/usr/bin/env bash
# makes: avi_mpeg4_packed.avi
# MPEG-4 part 2 in AVI with "packed" B-frames, as DivX 5 and Xvid wrote them for Video for
# Windows: a reference frame and the B-frame shown before it share one chunk, a tiny placeholder
# chunk follows, and the encoder's delay leaves empty chunks at the start.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
    -c:v libxvid -bf 2 -g 12 -q:v 4 -c:a libmp3lame -b:a 96k -f avi "$1"
