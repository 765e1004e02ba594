#!/usr/bin/env bash
# makes: avi_noninterleaved.avi
# An AVI whose chunks are not interleaved, as some early capture and editing tools wrote them:
# every video chunk first, then every audio chunk. MPEG-4 176x144 25 fps + 16-bit PCM 22.05 kHz
# mono, 2 s. Made by reordering the movi list of an interleaved file and writing idx1 anew for
# the new offsets; the OpenDML index is renamed to JUNK so that readers go by idx1.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 \
    -c:v mpeg4 -g 25 -c:a pcm_s16le -ac 1 -f avi "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    my $list = index($d, "movi") - 8;
    my $listEnd = $list + 8 + unpack("V", substr($d, $list + 4, 4));
    my (@video, @other);
    my $at = $list + 12;
    while ($at + 8 <= $listEnd) {
        my ($id, $size) = unpack("A4 V", substr($d, $at, 8));
        my $chunk = substr($d, $at, 8 + $size + ($size & 1));
        if ($id =~ /^\d\d(dc|db)$/) { push @video, $chunk; }
        elsif ($id =~ /^\d\d(wb)$/) { push @other, $chunk; }
        $at += 8 + $size + ($size & 1);
    }
    # Key flags of the old index, in each stream order.
    my $idx = index($d, "idx1", $listEnd - 4);
    my %flags;
    for my $i (0 .. unpack("V", substr($d, $idx + 4, 4)) / 16 - 1) {
        my ($id, $f) = unpack("a4 V", substr($d, $idx + 8 + 16 * $i, 8));
        push @{$flags{$id}}, $f;
    }
    my ($movi, $index) = ("movi", "");
    my %seen;
    for my $chunk (@video, @other) {
        my ($id, $size) = unpack("a4 V", $chunk);
        my $f = $flags{$id}[$seen{$id}++] // 0;
        $index .= pack("a4 V V V", $id, $f, length($movi), $size);
        $movi .= $chunk;
    }
    my $head = substr($d, 0, $list);
    $head =~ s/indx/JUNK/g;
    $d = $head . "LIST" . pack("V", length($movi)) . $movi . "idx1" . pack("V", length($index)) . $index;
    substr($d, 4, 4) = pack("V", length($d) - 8);
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
