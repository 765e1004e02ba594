#!/usr/bin/env bash
# makes: mpeg2_cut_vob.mpg
# A VOB file copied from the middle of a title: the MPEG-2 program stream of mpeg2_bframes.sh
# (open groups, two B-frames) without its first 40 packs of 2048 bytes, so that it starts inside
# a group, with B- and P-frames that refer to pictures it does not hold.
set -euo pipefail
full="$1.full"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=352x240:rate=30000/1001 \
    -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2.002 \
    -c:v mpeg2video -bf 2 -g 15 -b:v 800k -c:a mp2 -b:a 192k -f vob "$full"
tail -c +$((40 * 2048 + 1)) "$full" > "$1"
rm -f "$full"
