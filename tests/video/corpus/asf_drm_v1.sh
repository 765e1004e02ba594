#!/usr/bin/env bash
# makes: asf_drm_v1.wmv
# A Windows Media file under the first form of DRM: its header carries a Content Encryption
# object (secret data, protection type "DRM", key ID, licence URL). WMV2 + WMA2 176x144, 1 s.
# Made by inserting that object at the start of the header object's children.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 \
    -c:v wmv2 -b:v 300k -c:a wmav2 -b:a 32k -f asf "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    sub guid { my @p = split /-/, shift; return pack("V v v", hex $p[0], hex $p[1], hex $p[2]) . pack("H*", $p[3] . $p[4]); }
    sub field { my $s = shift; return pack("V", length $s) . $s; }
    my $body = field("\x9c\x41\x0f\x27\x58\x11\xa2\x4f") . field("DRM\0") . field("kvPnk3d9Tc2GbQ9kD1w3ZQ==\0")
        . field("http://licence.example/acquire\0");
    my $object = guid("2211B3FB-BD23-11D2-B4B7-00C04FB28A02") . pack("Q<", 24 + length $body) . $body;
    substr($d, 30, 0) = $object;
    substr($d, 16, 8) = pack("Q<", unpack("Q<", substr($d, 16, 8)) + length $object);
    substr($d, 24, 4) = pack("V", unpack("V", substr($d, 24, 4)) + 1);
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
