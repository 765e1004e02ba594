#!/usr/bin/env bash
# makes: asf_speex_voice.asf
# ASF with WMV 8 video and Speex voice audio (16 kHz mono), 4 s, standing for WMA Voice: no packet
# states a duration and the codec has no formula for one, so nothing but decoding counts the
# samples. Flash and beep at 1 s and 3 s.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,1\,1.1)+between(t\,3\,3.1))':s=16000:d=4" \
    -ac 1 -c:v wmv2 -g 25 -b:v 300k -c:a libspeex -f asf "$1"
