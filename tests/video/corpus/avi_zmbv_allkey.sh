#!/usr/bin/env bash
# makes: avi_zmbv_allkey.avi
# DOS game capture: ZMBV (8-bit paletted) in AVI with few key frames, 25 fps, 2 s, whose idx1
# index calls every frame a key frame, for a codec whose frames are not inspected: the key flag
# (0x10) is set on every idx1 entry, and the OpenDML index is renamed to JUNK so that readers go
# by idx1.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 \
    -c:v zmbv -g 20 -pix_fmt pal8 -c:a pcm_u8 -f avi "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    my $idx = rindex($d, "idx1");
    my $entries = unpack("V", substr($d, $idx + 4, 4)) / 16;
    for my $i (0 .. $entries - 1) {
        my $e = $idx + 8 + 16 * $i;
        my ($id, $flags) = unpack("A4 V", substr($d, $e, 8));
        substr($d, $e + 4, 4) = pack("V", $flags | 0x10) if $id eq "00dc";
    }
    $d =~ s/indx/JUNK/g;
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
