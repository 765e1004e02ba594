#!/usr/bin/env bash
# make_sources.sh FOLDER: writes the bench's sources into FOLDER with the ffmpeg tool, the same
# bytes on every run (fixed noise seed, bit-exact flags, two encoder threads whatever the machine):
#   bench_480p_60s.avi   640x480 25 fps MPEG-4 Part 2 (q 3) + PCM s16le 44.1 kHz stereo, 60 s
#   bench_480p_10min.avi the same content 10 minutes long: the peak memory must not follow length
#   bench_720p_h264.mp4  1280x720 30 fps H.264 (default preset, B-frames) + AAC 128k, 40 s
# A file already there is kept, so a second run only makes what is missing.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
folder=$1
mkdir -p "$folder"

# Pattern, clock and moving parts of testsrc2 with grain that changes every frame, so that the
# encoders meet real residual and no frame is a copy of the one before.
generate() {
    local out=$1 size=$2 rate=$3 seconds=$4
    shift 4
    if [[ -s "$folder/$out" ]]; then
        echo "kept $folder/$out"
        return
    fi
    echo "making $folder/$out"
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=$size:rate=$rate:duration=$seconds,noise=alls=4:allf=t:all_seed=1234" \
        -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=44100:duration=$seconds" \
        -ac 2 -threads 2 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
        "$@" "$folder/$out.part"
    mv "$folder/$out.part" "$folder/$out"
}

avi480=(-c:v mpeg4 -q:v 3 -c:a pcm_s16le -f avi)
generate bench_480p_60s.avi 640x480 25 60 "${avi480[@]}"
generate bench_480p_10min.avi 640x480 25 600 "${avi480[@]}"
generate bench_720p_h264.mp4 1280x720 30 40 \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 128k -f mp4
