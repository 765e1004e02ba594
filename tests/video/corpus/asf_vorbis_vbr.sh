#!/usr/bin/env bash
# makes: asf_vorbis_vbr.asf
# ASF with WMV 8 video and Vorbis audio (44.1 kHz stereo), 4 s, standing for WMA Pro: packets of
# varying length whose durations only follow from time stamps in whole milliseconds. Flash and
# beep at 1 s and 3 s.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,1\,1.1)+between(t\,3\,3.1))':s=44100:d=4" \
    -ac 2 -c:v wmv2 -g 25 -b:v 300k -c:a libvorbis -q:a 3 -f asf "$1"
