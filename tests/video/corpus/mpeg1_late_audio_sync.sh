#!/usr/bin/env bash
# makes: mpeg1_late_audio_sync.mpg
# MPEG-1 system stream whose audio starts 236 ms after its video (a capture card that opens the
# sound device late). The picture is black with a white flash at 1.0 s and 3.0 s, the sound silent
# with a 1 kHz beep at the same instants of the file's timeline: sync can be read off any copy.
set -euo pipefail
ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=black:s=176x144:r=25:d=4,drawbox=c=white:t=fill:enable='eq(n\,25)+eq(n\,75)'" \
    -itsoffset 0.236 \
    -f lavfi -i "aevalsrc='0.8*sin(2*PI*1000*t)*(between(t\,0.764\,0.864)+between(t\,2.764\,2.864))':s=44100:d=3.764" \
    -ac 2 -c:v mpeg1video -g 12 -b:v 400k -c:a mp2 -b:a 128k -f mpeg "$1"
