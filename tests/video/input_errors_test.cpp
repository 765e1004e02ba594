/*
 * Checks how FfmpegVideoFile fails. Files it cannot open raise kErrorCannotOpen with the path and
 * a reason. Format tests decide from a file's content, not its extension. Calls made while no file
 * is open raise kErrorNotOpen. errorNumberOf runs a call and returns the number of the VideoError
 * it threw, or 0 when it returned, so each check is one comparison.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

using test::Clip;

// Only VideoError is caught, so any other exception still fails the test.
std::uint32_t errorNumberOf(const std::function<void()>& call, std::string* description = nullptr) {
    try {
        call();
    } catch (const VideoError& error) {
        if (description) *description = error.description();
        return error.number();
    }
    return 0;
}

TEST(InputErrors, FilesThatCannotBeOpenedRaise80040303) {
    const std::string text = test::tempPath("notes.avi");
    std::ofstream(text) << "These are notes, not a video.\n";
    const std::string empty = test::tempPath("empty.mpg");
    // The temporary stream creates an empty file and closes it straight away.
    std::ofstream{empty};
    // The three cases are a missing file, a text file named as an AVI and an empty file named as
    // MPEG.
    for (const std::string& path : {test::tempPath("missing.avi"), text, empty}) {
        SCOPED_TRACE(path);
        FfmpegVideoFile file;
        EXPECT_FALSE(file.IsSupportedFile(path));
        EXPECT_FALSE(file.TestFormat1(path) || file.TestFormat2(path) || file.TestFormat3(path));
        std::string description;
        EXPECT_EQ(errorNumberOf([&] { file.Open(path); }, &description), kErrorCannotOpen);
        EXPECT_NE(description.find("Cannot open '" + path + "': "), std::string::npos);
        // "Cannot open '" and "': " take 16 characters around the path, so a longer description
        // means a reason follows.
        EXPECT_GT(description.size(), path.size() + 16);  // FFmpeg's reason follows
        // A failed Open leaves the object closed.
        EXPECT_EQ(errorNumberOf([&] { file.ReadVideoFrame(); }), kErrorNotOpen);
    }
}

TEST(InputErrors, FormatTestsLookAtContentNotExtension) {
    const std::string disguised = test::tempPath("really_avi.mpg");
    std::ifstream in(test::clipPath(Clip::AviVideoOnly), std::ios::binary);
    // The AVI's bytes are copied under an .mpg name, so only the AVI test may accept the file.
    std::ofstream(disguised, std::ios::binary) << in.rdbuf();
    FfmpegVideoFile file;
    EXPECT_TRUE(file.TestFormat1(disguised));
    EXPECT_FALSE(file.TestFormat2(disguised));
    EXPECT_TRUE(file.IsSupportedFile(disguised));
}

TEST(InputErrors, CallsWithoutAnOpenFileRaiseNotOpenAndCloseIsHarmless) {
    FfmpegVideoFile file;
    // Close on a never-opened object must not throw, and a second Close after a real one must not
    // throw either.
    file.Close();
    const std::vector<std::function<void()>> calls = {
        [&] { file.ReadVideoFrame(); }, [&] { file.ReadAudio(2304); },
        [&] { file.Seek(0); },          [&] { file.FrameCount(); },
        [&] { file.HasVideo(); },       [&] { file.VideoPosition(); },
    };
    for (const auto& call : calls) EXPECT_EQ(errorNumberOf(call), kErrorNotOpen);
    file.Open(test::clipPath(Clip::AviMpeg4Mp3));
    EXPECT_FALSE(file.ReadVideoFrame().empty());
    file.Close();
    file.Close();
    for (const auto& call : calls) EXPECT_EQ(errorNumberOf(call), kErrorNotOpen);
}

}  // namespace
}  // namespace fw::video
