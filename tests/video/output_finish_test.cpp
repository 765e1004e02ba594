// An output closed in two halves (FinishOutput, then OutputFinished until it is true), as a
// window that must go on painting closes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "convert/copy_loop.h"
#include "ffmpeg_video_file.h"
#include "output_codecs.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

std::uint32_t errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const VideoError& e) {
        return e.number();
    }
    return 0;
}

// 1-based index of the AVI codec with that encoder; 0 when the list has none.
int aviCodecIndex(const std::string& encoder) {
    const auto& codecs = aviVideoCodecs();
    for (std::size_t i = 0; i < codecs.size(); ++i) {
        if (codecs[i].encoder == encoder) return static_cast<int>(i) + 1;
    }
    return 0;
}

void createAvi(FfmpegVideoFile& out, int codecIndex, const std::string& path) {
    out.SetAVICodecIndex(codecIndex);
    out.SetAudioMP3(128, 44100, 2);
    out.SetAudioFormat(44100, 2);
    out.SetVideoFormat(320, 240, 25);
    out.SetAVIVideo(320, 240, 25);
    out.Create(path, OutputAvi);
}

// H.264 holds frames back for its look-ahead and hands them over only at the end: that work goes
// on behind the caller, who is given its thread back again and again until the file is whole.
TEST(OutputFinish, AnH264OutputIsFinishedBehindTheCallerAndIsComplete) {
    const int x264 = aviCodecIndex("libx264");
    ASSERT_GT(x264, 0);
    test::SyntheticSource in(320, 240, 25, 44100, 2, 4000);
    const std::string path = test::tempPath("finish_h264.avi");
    FfmpegVideoFile out;
    createAvi(out, x264, path);
    ASSERT_EQ(convert::copyStreams(in, out, {4000, false, true, true}, {}),
              convert::CopyEnd::Finished);

    out.FinishOutput();
    // Nothing more goes in once its end is being written.
    EXPECT_EQ(errorOf([&] { out.WriteVideoFrame(test::syntheticFrame(320, 240, 4040)); }),
              kErrorNotOpen);
    int notYet = 0;
    while (!out.OutputFinished(0)) ++notYet;
    EXPECT_GE(notYet, 2);
    EXPECT_TRUE(out.OutputFinished(0));
    out.Close();  // nothing left to do
    out.FinishOutput();

    const auto facts = test::probeFile(path, true);
    ASSERT_TRUE(facts) << "ffprobe cannot read " << path;
    ASSERT_TRUE(facts->video());
    ASSERT_TRUE(facts->audio());
    EXPECT_EQ(facts->video()->codecName, "h264");
    EXPECT_EQ(facts->video()->countedFrames, 100);
    EXPECT_EQ(facts->audio()->codecName, "mp3");
    EXPECT_NEAR(test::streamSpan(path, "v").length(), 4.0, 0.05);
    EXPECT_NEAR(test::streamSpan(path, "a").length(), 4.0, 0.05);

    // The same object makes its next file as before.
    const std::string next = test::tempPath("finish_h264_next.avi");
    test::SyntheticSource again(320, 240, 25, 44100, 2, 1000);
    createAvi(out, x264, next);
    convert::copyStreams(again, out, {1000, false, true, true}, {});
    out.FinishOutput();
    out.Close();  // waits for the end
    EXPECT_NEAR(test::streamSpan(next, "v").length(), 1.0, 0.05);
}

// A file that cannot be finished (the disk is full) says so once, from OutputFinished.
TEST(OutputFinish, AFailureToFinishIsRaisedOnce) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    FfmpegVideoFile out;
    createAvi(out, 1, "/dev/full");
    for (int i = 0; i < 3; ++i) {
        out.WriteVideoFrame(test::syntheticFrame(320, 240, i * 40, i));
        out.WriteAudio(test::toneBlock(44100, 2, i * 40, 40));
    }
    out.FinishOutput();
    bool finished = false;
    EXPECT_EQ(errorOf([&] {
                  while (!out.OutputFinished(10)) {
                  }
                  finished = true;
              }),
              kErrorEncode);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(out.OutputFinished(0));
    EXPECT_EQ(errorOf([&] { out.Close(); }), 0u);
}

}  // namespace
}  // namespace fw::video
