#!/usr/bin/env bash
# makes: mpeg2_dvd_menu.mpg
# DVD menu: an MPEG-2 program stream with one still picture and 10 s of sound behind it (real
# menus loop a minute or more of music under a single picture).
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=352x288:rate=25:duration=0.04 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 -ac 2 \
    -c:v mpeg2video -b:v 2000k -c:a mp2 -b:a 192k -f vob "$1"
