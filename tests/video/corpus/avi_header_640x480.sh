#!/usr/bin/env bash
# makes: avi_header_640x480.avi
# A damaged AVI whose headers promise pictures that no frame delivers, at a size that is plausible:
# uncompressed 24-bit video of 32x24 (each chunk far too small for the promised size) with 8-bit
# PCM, 1 s at 10 fps, with the sizes in the main header, the stream header's frame rectangle and
# the BITMAPINFOHEADER patched to 640x480.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=32x24:rate=10:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=11025:duration=1 \
    -c:v rawvideo -pix_fmt bgr24 -c:a pcm_u8 -ac 1 -f avi "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    my $avih = index($d, "avih") + 8;
    substr($d, $avih + 32, 8) = pack("V V", 640, 480);
    my $strh = index($d, "strhvids") + 8;
    substr($d, $strh + 48, 8) = pack("v v v v", 0, 0, 640, 480);
    my $strf = index($d, "strf", $strh) + 8;
    substr($d, $strf + 4, 8) = pack("V V", 640, 480);
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
