#!/usr/bin/env bash
# makes: avi_empty_chunks.avi
# Screen capture: one second of motion, then two seconds of a still picture for which the
# recorder wrote empty (zero-size) video chunks, as screen recorders do for an unchanged screen.
# MPEG-4 with a single key frame, 25 fps, 75 video chunks, and three seconds of 16-bit PCM sound
# at 22.05 kHz. Made by emptying the video chunks of the still part: each keeps its header with
# size 0 and its bytes become a JUNK chunk, the idx1 entries say size 0, and the OpenDML index is
# renamed to JUNK so that readers go by idx1.
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi \
    -i "testsrc2=size=176x144:rate=25:duration=1,tpad=stop_mode=clone:stop_duration=2" \
    -f lavfi -i sine=frequency=440:sample_rate=22050:duration=3 \
    -c:v mpeg4 -g 300 -q:v 4 -c:a pcm_s16le -ac 1 -f avi "$1"
perl -e '
    my $path = shift;
    open(my $in, "<:raw", $path) or die; local $/; my $d = <$in>; close $in;
    # The still part: every video chunk from frame 25 on.
    my $movi = index($d, "movi") + 4;
    my ($frame, $at) = (0, $movi);
    my %emptied;
    while ($at + 8 <= length($d)) {
        my ($id, $size) = unpack("A4 V", substr($d, $at, 8));
        last if $id eq "idx1";
        if ($id eq "LIST") { $at += 12; next; }
        if ($id eq "00dc") {
            if ($frame >= 25 && $size >= 8) {
                substr($d, $at + 4, 4) = pack("V", 0);
                substr($d, $at + 8, 8) = "JUNK" . pack("V", $size - 8 + ($size & 1));
                $emptied{$at - $movi + 4} = 1;
            }
            ++$frame;
        }
        $at += 8 + $size + ($size & 1);
    }
    my $idx = rindex($d, "idx1");
    my $entries = unpack("V", substr($d, $idx + 4, 4)) / 16;
    for my $i (0 .. $entries - 1) {
        my $e = $idx + 8 + 16 * $i;
        my ($id, $flags, $offset, $size) = unpack("A4 V V V", substr($d, $e, 16));
        substr($d, $e + 12, 4) = pack("V", 0) if $id eq "00dc" && $emptied{$offset};
    }
    $d =~ s/indx/JUNK/g;
    open(my $out, ">:raw", $path) or die; print $out $d; close $out;
' "$1"
