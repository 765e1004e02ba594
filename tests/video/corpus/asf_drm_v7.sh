#!/usr/bin/env bash
# makes: asf_drm_v7.wmv
# A Windows Media file under the later form of DRM: its header carries an Extended Content
# Encryption object holding the licence header (a WRMHEADER in UTF-16). WMV2 + WMA2 176x144, 1 s.
# Made by inserting that object at the start of the header object's children.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 \
    -c:v wmv2 -b:v 300k -c:a wmav2 -b:a 32k -f asf "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    sub guid { my @p = split /-/, shift; return pack("V v v", hex $p[0], hex $p[1], hex $p[2]) . pack("H*", $p[3] . $p[4]); }
    my $xml = "<WRMHEADER version=\"2.0.0.0\"><DATA><KID>kvPnk3d9Tc2GbQ9kD1w3ZQ==</KID>"
        . "<LAINFO>http://licence.example/acquire</LAINFO></DATA></WRMHEADER>\0";
    my $utf16 = join("", map { pack("v", ord $_) } split //, $xml);
    my $body = pack("V", length $utf16) . $utf16;
    my $object = guid("298AE614-2622-4C17-B935-DAE07EE9289C") . pack("Q<", 24 + length $body) . $body;
    substr($d, 30, 0) = $object;
    substr($d, 16, 8) = pack("Q<", unpack("Q<", substr($d, 16, 8)) + length $object);
    substr($d, 24, 4) = pack("V", unpack("V", substr($d, 24, 4)) + 1);
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
