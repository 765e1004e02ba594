/*
 * Checks that the generated clips match allClips' table by probing each one with ffprobe. It looks
 * at which streams are present, the picture size, the sample rate and channels, and a duration of
 * about 2 s. It also counts decoded frames in a whole clip and in its truncated copy, and checks
 * one corpus file made by its script.
 */
#include "tests/video/clips.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

// The fixture's clips are what the tests believe they are.
TEST(Clips, HaveTheStreamsTheTestsExpect) {
    for (const ClipInfo& info : allClips()) {
        // TruncatedAvi is checked separately below, by frame count.
        if (info.clip == Clip::TruncatedAvi) continue;
        SCOPED_TRACE(info.name);
        const auto facts = probeFile(clipPath(info.clip));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->video().has_value(), info.hasVideo);
        EXPECT_EQ(facts->audio().has_value(), info.hasAudio);
        if (info.hasVideo) {
            EXPECT_EQ(facts->video()->width, info.width);
            EXPECT_EQ(facts->video()->height, info.height);
        }
        if (info.hasAudio) {
            EXPECT_EQ(facts->audio()->sampleRate, info.sampleRate);
            EXPECT_EQ(facts->audio()->channels, info.channels);
        }
        EXPECT_NEAR(facts->durationSec, 2.0, 0.2);
    }
}

TEST(Clips, CountsFramesAndKeepsTruncatedCopyShorter) {
    const auto whole = probeFile(clipPath(Clip::AviMpeg4Mp3), true);
    ASSERT_TRUE(whole && whole->video());
    // 25 fps for 2 s decodes to 50 frames.
    EXPECT_EQ(whole->video()->countedFrames, 50);
    EXPECT_EQ(whole->video()->codecName, "mpeg4");
    const auto cut = probeFile(clipPath(Clip::TruncatedAvi), true);
    ASSERT_TRUE(cut && cut->video());
    EXPECT_GT(cut->video()->countedFrames, 0);
    // The 60 % cut must leave some frames but fewer than the whole clip's 50.
    EXPECT_LT(cut->video()->countedFrames, 50);
}

// A corpus file is made by its script, and is what the script says.
TEST(Clips, CorpusFileIsMadeByItsScript) {
    const auto facts = probeFile(corpusPath("mpeg1_bframes"), true);
    ASSERT_TRUE(facts && facts->video() && facts->audio());
    EXPECT_EQ(facts->formatName, "mpeg");
    EXPECT_EQ(facts->video()->codecName, "mpeg1video");
    EXPECT_EQ(facts->video()->countedFrames, 50);
}

}  // namespace
}  // namespace fw::test
