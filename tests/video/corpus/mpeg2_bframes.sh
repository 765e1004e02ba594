#!/usr/bin/env bash
# makes: mpeg2_bframes.mpg
# MPEG-2 program stream as a DVD holds it (NTSC 30000/1001 fps, two B-frames between references,
# open groups of 15), 352x240, with MP2 audio: frames stored out of display order, and frame times
# that are no whole number of milliseconds.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=352x240:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2.002 \
    -c:v mpeg2video -bf 2 -g 15 -b:v 800k -c:a mp2 -b:a 192k -f vob "$1"
