/*
 * Opens each test clip with FfmpegVideoFile and compares what it reports against a table of
 * expected values and against ffprobe's view of the same file. Each row of kExpected names a clip,
 * the format family the three tests should pick, the codec names and the audio format tag. Further
 * tests check the exact length of PCM audio and the order of parsing progress events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

using test::Clip;

// An empty codec name marks a missing stream. In that case formatTag is 0 and is not compared.
struct Expected {
    Clip clip;
    bool avi, mpeg, asf;
    const char* videoCodec;  // "" without video
    const char* audioCodec;  // "" without audio
    int formatTag;
};

// Exactly one of the three format flags is true in each row.
const Expected kExpected[] = {
    {Clip::AviMpeg4Mp3, true, false, false, "MPEG-4 Part 2", "MP3", 0x55},
    {Clip::AviMpeg4Pcm, true, false, false, "MPEG-4 Part 2", "PCM 16-bit", 1},
    {Clip::Mpeg1, false, true, false, "MPEG-1 Video", "MPEG Audio Layer 2", 0x50},
    {Clip::Mpeg2, false, true, false, "MPEG-2 Video", "MPEG Audio Layer 2", 0x50},
    {Clip::Wmv, false, false, true, "Windows Media Video 8", "Windows Media Audio 2", 0x161},
    {Clip::AviVideoOnly, true, false, false, "MPEG-4 Part 2", "", 0},
    {Clip::AudioOnly, false, true, false, "", "MPEG Audio Layer 2", 0x50},
    {Clip::OddSize, true, false, false, "MPEG-4 Part 2", "MP3", 0x55},
};

TEST(InputFacts, FormatFamiliesAndStreamFactsOfEveryClip) {
    for (const Expected& e : kExpected) {
        const test::ClipInfo& info = test::clipInfo(e.clip);
        SCOPED_TRACE(info.name);
        const std::string path = test::clipPath(e.clip);
        FfmpegVideoFile file;
        EXPECT_EQ(file.TestFormat1(path), e.avi);
        EXPECT_EQ(file.TestFormat2(path), e.mpeg);
        EXPECT_EQ(file.TestFormat3(path), e.asf);
        EXPECT_TRUE(file.IsSupportedFile(path));
        file.Open(path);
        ASSERT_EQ(file.HasVideo(), info.hasVideo);
        ASSERT_EQ(file.HasAudio(), info.hasAudio);
        // Passing true makes probeFile count the frames, and countedFrames is used for clips other
        // than AVI.
        const auto probed = test::probeFile(path, true);
        ASSERT_TRUE(probed);
        if (info.hasVideo) {
            // AVI counts its empty chunks as frames that show the picture before them again.
            EXPECT_EQ(file.FrameCount(),
                      e.avi ? probed->video()->nbFrames : probed->video()->countedFrames);
            EXPECT_EQ(file.Width(), info.width);
            EXPECT_EQ(file.Height(), info.height);
            // Every clip runs at 25 frames per second.
            EXPECT_NEAR(file.FrameRate(), 25.0, 1e-6);
            // VideoLength is in milliseconds and may differ from ffprobe's duration by 50 ms.
            EXPECT_NEAR(file.VideoLength(), probed->video()->durationSec * 1000, 50);
            EXPECT_EQ(file.VideoCodecName(), e.videoCodec);
            EXPECT_GT(file.VideoBitRate(), 10);
            EXPECT_LT(file.VideoBitRate(), 5000);
        } else {
            EXPECT_EQ(file.FrameCount(), 0);
            EXPECT_EQ(file.VideoCodecName(), "");
        }
        if (info.hasAudio) {
            EXPECT_EQ(file.SampleRate(), info.sampleRate);
            EXPECT_EQ(file.Channels(), info.channels);
            EXPECT_EQ(file.AudioFormatName(), e.audioCodec);
            EXPECT_EQ(file.FormatTag(), e.formatTag);
            EXPECT_NEAR(file.AudioLength(), 2000, 120);
            // The length is where the audio ends on the file's timeline, after its start.
            EXPECT_NEAR(file.SamplesCount(),
                        static_cast<double>(file.AudioLength() - file.AudioPosition()) *
                            info.sampleRate / 1000,
                        info.sampleRate / 1000.0 + 1);
            EXPECT_GT(file.AudioBitRate(), 8);
        } else {
            EXPECT_EQ(file.SamplesCount(), 0);
            EXPECT_EQ(file.AudioFormatName(), "");
        }
        // Both streams share one timeline that starts with the stream that starts first.
        EXPECT_EQ(std::min(file.VideoPosition(), file.AudioPosition()), 0);
        // Whichever stream starts later must start within 100 ms of the other.
        EXPECT_LT(std::max(file.VideoPosition(), file.AudioPosition()), 100);
        // A freshly opened file is at frame 0.
        EXPECT_EQ(file.CurrentFrame(), 0);
    }
}

TEST(InputFacts, PcmAudioLengthIsExact) {
    FfmpegVideoFile file;
    file.Open(test::clipPath(Clip::AviMpeg4Pcm));
    EXPECT_EQ(file.SamplesCount(), 44100);  // 2 s at 22050 Hz
    EXPECT_EQ(file.AudioLength(), 2000);
    // The rate is in kbit/s and rounded: 22050 * 16 = 352800 bit/s gives 353.
    EXPECT_EQ(file.AudioBitRate(), 353);  // 22050 Hz x 16 bit, mono
}

TEST(InputFacts, OpeningReportsParsingProgressUpToHundred) {
    FfmpegVideoFile file;
    std::vector<int> percents;
    file.ParsingVideoFile = [&](int percent) { percents.push_back(percent); };
    file.Open(test::clipPath(Clip::Mpeg2));
    // At least three events means there is a start, a finish and some progress between them, and
    // the values never go down.
    ASSERT_GE(percents.size(), 3u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

}  // namespace
}  // namespace fw::video
