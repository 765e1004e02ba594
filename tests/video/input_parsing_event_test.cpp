// What the handler of ParsingVideoFile may do to the object that raises it: a window that closes
// while its file is parsed closes or destroys its video file from inside the event, or starts on
// another file. Open must then neither touch freed memory (the sanitizer build checks) nor leave
// the object unusable.

#include <gtest/gtest.h>

#include <memory>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

using test::Clip;

// The error Open raised, or nullopt when it returned.
std::optional<VideoError> openError(VideoFile& file, const std::string& path) {
    try {
        file.Open(path);
    } catch (const VideoError& error) {
        return error;
    }
    return std::nullopt;
}

void expectAbandoned(const std::optional<VideoError>& error) {
    ASSERT_TRUE(error.has_value()) << "Open returned as if it had opened the file";
    EXPECT_EQ(error->number(), kErrorGeneric);
    EXPECT_NE(error->description().find("abandoned"), std::string::npos) << error->description();
}

TEST(ParsingEvent, CloseInTheHandlerAbandonsOpenAndTheObjectOpensAnotherFile) {
    FfmpegVideoFile file;
    int events = 0;
    file.ParsingVideoFile = [&](int) {
        if (++events == 2) file.Close();
    };
    expectAbandoned(openError(file, test::clipPath(Clip::Mpeg1)));
    EXPECT_EQ(events, 2);  // nothing is raised after the close
    EXPECT_THROW(file.FrameCount(), VideoError);

    file.ParsingVideoFile = nullptr;
    file.Open(test::clipPath(Clip::AviMpeg4Mp3));
    EXPECT_EQ(file.Width(), 176);
    EXPECT_FALSE(file.ReadVideoFrame().empty());
}

TEST(ParsingEvent, DestroyingTheObjectInTheHandlerAbandonsOpenWithoutTouchingIt) {
    auto file = std::make_unique<FfmpegVideoFile>();
    VideoFile* raw = file.get();
    int events = 0;
    file->ParsingVideoFile = [&](int) {
        if (++events == 2) file.reset();
    };
    expectAbandoned(openError(*raw, test::clipPath(Clip::Mpeg2)));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(events, 2);
}

TEST(ParsingEvent, OpeningAnotherFileInTheHandlerReplacesTheOneBeingOpened) {
    FfmpegVideoFile file;
    bool nested = false;
    file.ParsingVideoFile = [&](int) {
        if (nested) return;
        nested = true;
        file.Open(test::clipPath(Clip::AviVideoOnly));
    };
    expectAbandoned(openError(file, test::clipPath(Clip::Mpeg1)));
    EXPECT_TRUE(file.HasVideo());
    EXPECT_FALSE(file.HasAudio());  // the AVI opened inside the handler, not the MPEG file
    EXPECT_FALSE(file.ReadVideoFrame().empty());
}

TEST(ParsingEvent, TheHandlerMayReplaceOrClearItself) {
    struct Case {
        const char* name;
        bool replace;  // else clear
    };
    for (const Case& c : {Case{"clear", false}, Case{"replace", true}}) {
        SCOPED_TRACE(c.name);
        FfmpegVideoFile file;
        std::vector<int> first;
        std::vector<int> second;
        file.ParsingVideoFile = [&](int percent) {
            first.push_back(percent);
            // Destroys the running handler's own closure: Open must have kept a copy.
            if (c.replace)
                file.ParsingVideoFile = [&](int later) { second.push_back(later); };
            else
                file.ParsingVideoFile = nullptr;
        };
        file.Open(test::clipPath(Clip::Mpeg1));
        EXPECT_GT(file.FrameCount(), 0);
        EXPECT_EQ(first, std::vector<int>{0});
        if (c.replace) {
            ASSERT_FALSE(second.empty());  // later events reach the new handler
            EXPECT_GT(second.front(), 0);
            EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
        } else {
            EXPECT_TRUE(second.empty());
        }
    }
}

}  // namespace
}  // namespace fw::video
