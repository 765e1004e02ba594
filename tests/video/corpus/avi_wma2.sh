#!/usr/bin/env bash
# makes: avi_wma2.avi
# AVI with MPEG-4 video and WMA 2 audio (old downloads that paired DivX with Windows Media
# audio): the audio chunks state no duration and AVI times them by byte count. Flash and beep at
# 1 s and 3 s.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,1\,1.1)+between(t\,3\,3.1))':s=44100:d=4" \
    -ac 2 -c:v mpeg4 -g 25 -q:v 4 -c:a wmav2 -b:a 64k -f avi "$1"
