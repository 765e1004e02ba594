#!/usr/bin/env bash
# makes: asf_wma2.wmv
# Windows Media file: WMV 8 video and WMA 2 audio (64 kbit/s, 44.1 kHz stereo), 4 s. WMA packets
# state no duration; a count from the header's bit rate misses what the decoder gives, and the
# decoder's first output comes a few packets in. Black picture with a white flash at 1 s and 3 s,
# silence with a 1 kHz beep at the same instants.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,1\,1.1)+between(t\,3\,3.1))':s=44100:d=4" \
    -ac 2 -c:v wmv2 -g 25 -b:v 300k -c:a wmav2 -b:a 64k -f asf "$1"
