#include <gtest/gtest.h>

#include "buffers.h"
#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace {

using fw::video::FfmpegVideoFile;
using fw::video::VideoFile;

// Video from 0 s, audio from 0.5 s: the two streams share one timeline, so positions, lengths and
// the times carried by frames and blocks keep that distance; a copy then stays in sync.
TEST(InputTimeline, AStreamThatStartsLaterKeepsItsDistance) {
    const std::string path = fw::test::tempPath("late_audio.mpg");
    ASSERT_EQ(fw::test::runCommand(
                  "ffmpeg -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 "
                  "-itsoffset 0.5 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 "
                  "-c:v mpeg1video -c:a mp2 " +
                  fw::test::shellQuote(path)),
              0);
    FfmpegVideoFile in;
    in.Open(path);
    EXPECT_NEAR(in.AudioPosition() - in.VideoPosition(), 500, 30);
    EXPECT_NEAR(in.AudioLength(), in.VideoLength(), 40);  // both end at 2 s

    const auto frame = fw::video::viewFrame(in.ReadVideoFrame());
    const auto block = fw::video::viewAudio(in.ReadAudio(2304));
    EXPECT_NEAR(block.header.positionMs - frame.header.positionMs, 500, 30);

    in.Seek(1000);
    EXPECT_EQ(in.VideoPosition(), 1000);
    EXPECT_EQ(in.AudioPosition(), 1000);
    EXPECT_NEAR(fw::video::viewFrame(in.ReadVideoFrame()).header.positionMs, 1000, 40);
    EXPECT_NEAR(fw::video::viewAudio(in.ReadAudio(2304)).header.positionMs, 1000, 30);

    // A seek into the audio's lead-in starts the audio where it begins.
    in.Seek(200);
    EXPECT_NEAR(fw::video::viewAudio(in.ReadAudio(2304)).header.positionMs, 500, 30);
    EXPECT_NEAR(in.FrameRate(), 25, 0.01);
}

}  // namespace
