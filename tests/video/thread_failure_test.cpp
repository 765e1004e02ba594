// The component's own threads (decoding ahead of the reader, writing behind the writer) never end
// the process: whatever a thread throws, not only VideoError, reaches the caller once as a
// VideoError from its next call, and the object goes on working. A test seam inside the component
// makes the next step of a thread throw.

#include "thread_failure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"

namespace fw::video {
namespace {

struct Fault {
    const char* name;
    InjectedFault fault;
    const char* reason;  // what the description says of it
};
const Fault kFaults[] = {
    {"bad_alloc", InjectedFault::BadAlloc, "out of memory"},
    {"runtime_error", InjectedFault::RuntimeError, "injected failure"},
    {"not an exception class", InjectedFault::NonStandard, "an unexpected error"},
};

void expectDescribed(const VideoError& error, std::uint32_t number, const std::string& context,
                     const char* reason) {
    EXPECT_EQ(error.number(), number);
    EXPECT_NE(error.description().find(context), std::string::npos) << error.description();
    EXPECT_NE(error.description().find(reason), std::string::npos) << error.description();
}

TEST(ThreadFailure, TheDecodingThreadsFailureIsRaisedOnceAndNoFrameIsLost) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        FfmpegVideoFile file;
        file.Open(test::clipPath(test::Clip::AviMpeg4Mp3));
        ASSERT_FALSE(file.ReadVideoFrame().empty());  // the decoding thread is running now
        armThreadFault(ThreadSite::Decoder, f.fault);
        int frames = 1;
        int failures = 0;
        for (;;) {
            try {
                if (file.ReadVideoFrame().empty()) break;
                ++frames;
            } catch (const VideoError& error) {
                ++failures;
                expectDescribed(error, kErrorGeneric, "Decoding the video of", f.reason);
                ASSERT_EQ(failures, 1);
            }
        }
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(frames, file.FrameCount());  // reading went on where the thread stopped
    }
}

// Behind the writer, the thread that fails is the writer's own, or for encoders that encode
// groups of pictures side by side (on two cores or more), one of theirs.
TEST(ThreadFailure, TheWritingThreadsFailureIsRaisedOnceAndTheObjectWritesAgain) {
    const struct {
        const char* name;
        ThreadSite site;
        OutputType type;
        const char* extension;
    } kOutputs[] = {{"writer", ThreadSite::Writer, OutputAvi, "avi"},
                    {"encoder group", ThreadSite::EncoderGroup, OutputWmv, "wmv"}};
    for (const auto& output : kOutputs) {
        SCOPED_TRACE(output.name);
        if (output.site == ThreadSite::EncoderGroup && std::thread::hardware_concurrency() < 2)
            continue;  // one core: one encoder, on the writer's thread
        auto setUp = [&](FfmpegVideoFile& out) {
            if (output.type == OutputWmv) out.SetWMVProfileIndex(8);
            out.SetVideoFormat(160, 120, 25);
            if (output.type == OutputAvi) out.SetAVIVideo(160, 120, 25);
            out.IncludeAudio(false);
        };
        for (const Fault& f : kFaults) {
            SCOPED_TRACE(f.name);
            FfmpegVideoFile out;
            setUp(out);
            out.Create(test::tempPath(std::string("failing.") + output.extension), output.type);
            out.WriteVideoFrame(test::syntheticFrame(160, 120, 0));  // the threads start
            armThreadFault(output.site, f.fault);
            std::optional<VideoError> failure;
            for (int i = 1; i < 40 && !failure; ++i) {
                try {
                    out.WriteVideoFrame(test::syntheticFrame(160, 120, i * 40));
                } catch (const VideoError& error) {
                    failure = error;
                }
            }
            try {
                out.Close();  // says it when no write did, and never a second time
            } catch (const VideoError& error) {
                EXPECT_FALSE(failure) << "raised again from Close: " << error.description();
                failure = error;
            }
            ASSERT_TRUE(failure);
            expectDescribed(*failure, kErrorEncode, "Writing", f.reason);

            const std::string again =
                test::tempPath(std::string("after_failure.") + output.extension);
            setUp(out);
            out.Create(again, output.type);
            for (int i = 0; i < 5; ++i) out.WriteVideoFrame(test::syntheticFrame(160, 120, i * 40));
            out.Close();
            EXPECT_EQ(test::streamSpan(again, "v").packets, 5);
        }
    }
}

// Destroying objects whose threads wait (a full read-ahead queue, a writer between frames) stops
// and joins them; the sanitizer builds check that nothing they touch is gone before they end.
TEST(ThreadFailure, ObjectsDestroyedWhileTheirThreadsWaitJoinThem) {
    {
        FfmpegVideoFile in;
        in.Open(test::clipPath(test::Clip::Mpeg2));
        ASSERT_FALSE(in.ReadVideoFrame().empty());
    }
    {
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.Create(test::tempPath("unclosed.avi"), OutputAvi);
        for (int i = 0; i < 10; ++i) {
            out.WriteVideoFrame(test::syntheticFrame(160, 120, i * 40));
            out.WriteAudio(test::toneBlock(44100, 2, i * 40, 40));
        }
    }
    EXPECT_EQ(test::streamSpan(test::tempPath("unclosed.avi"), "v").packets, 10);
}

}  // namespace
}  // namespace fw::video
