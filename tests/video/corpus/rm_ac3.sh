#!/usr/bin/env bash
# makes: rm_ac3.rm
# RealMedia file: RealVideo 1.0 and AC-3 audio (48 kHz stereo), 4 s; RealMedia's own audio (cook)
# cannot be encoded with the ffmpeg tool, so AC-3 stands in for it. Flash and beep at 1 s and 3 s.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,1\,1.1)+between(t\,3\,3.1))':s=48000:d=4" \
    -ac 2 -c:v rv10 -b:v 300k -c:a ac3 -b:a 96k -f rm "$1"
