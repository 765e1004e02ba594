#!/usr/bin/env bash
# makes: ts_mpeg2_bframes.ts
# Broadcast recording: MPEG-2 video with two B-frames in an MPEG transport stream, 25 fps, with
# MP2 sound.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=352x288:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 \
    -c:v mpeg2video -bf 2 -g 12 -b:v 800k -c:a mp2 -b:a 128k -f mpegts "$1"
