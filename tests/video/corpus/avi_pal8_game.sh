#!/usr/bin/env bash
# makes: avi_pal8_game.avi
# An old game's video: uncompressed 8-bit paletted pictures, 120x75 at 12 frames per second, with
# 8-bit PCM mono at 22.05 kHz, one second.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=120x74:rate=12:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 \
    -vf scale=120:75 -c:v rawvideo -pix_fmt pal8 -c:a pcm_u8 -ac 1 "$1"
