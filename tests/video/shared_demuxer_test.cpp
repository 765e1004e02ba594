// The video and the audio reader of one file sharing a demuxer: whatever order they are read in,
// whether a queue outgrows its bound, a reader joins late or one of them seeks, each gets the
// very frames that a reader with a demuxer of its own gets.

#include "shared_demuxer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ffmpeg_ptr.h"
#include "stream_reader.h"
#include "tests/video/clips.h"
#include "video/video_error.h"

namespace fw::video {
namespace {

// A decoded frame, as far as these tests compare them: its time, its length and its bytes.
struct Seen {
    std::int64_t time;
    int samples;
    std::uint64_t hash;
    bool operator==(const Seen&) const = default;
};

Seen seen(const AVFrame& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    const int bytes = frame.nb_samples > 0 ? frame.linesize[0] : frame.linesize[0] * frame.height;
    for (int i = 0; i < bytes; ++i) hash = (hash ^ frame.data[0][i]) * 1099511628211ull;
    return {frame.best_effort_timestamp, frame.nb_samples, hash};
}

// Up to `count` more frames of `reader` (all that are left with a negative count).
std::vector<Seen> take(StreamReader& reader, int count = -1) {
    std::vector<Seen> frames;
    while (count < 0 || static_cast<int>(frames.size()) < count) {
        const AVFrame* frame = reader.next();
        if (!frame) break;
        frames.push_back(seen(*frame));
    }
    return frames;
}

void append(std::vector<Seen>& to, const std::vector<Seen>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

struct Streams {
    int video = -1;
    int audio = -1;
};

Streams streamsOf(const std::string& path) {
    AVFormatContext* raw = nullptr;
    EXPECT_EQ(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), 0);
    InputContextPtr format(raw);
    EXPECT_GE(avformat_find_stream_info(format.get(), nullptr), 0);
    return {av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
            av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
}

// Every frame of both streams, each read with a demuxer of its own.
struct Alone {
    std::vector<Seen> video;
    std::vector<Seen> audio;
};

Alone readAlone(const std::string& path, Streams s) {
    StreamReader video(path, s.video, false);
    StreamReader audio(path, s.audio, false);
    return {take(video), take(audio)};
}

const test::Clip kClips[] = {test::Clip::AviMpeg4Pcm, test::Clip::AviMpeg4Mp3, test::Clip::Mpeg2,
                             test::Clip::Wmv};

TEST(SharedDemuxer, BothReadersGetTheirOwnFramesInWhateverOrderTheyRead) {
    struct Order {
        const char* name;
        int videoStep;  // frames of one stream read before switching to the other
        int audioStep;
    };
    const Order orders[] = {{"alternating", 1, 1},
                            {"video ahead", 7, 2},
                            {"audio ahead", 1, 9},
                            {"all video first", 100000, 1}};
    for (test::Clip clip : kClips) {
        const std::string path = test::clipPath(clip);
        const Streams s = streamsOf(path);
        const Alone alone = readAlone(path, s);
        ASSERT_FALSE(alone.video.empty());
        ASSERT_FALSE(alone.audio.empty());
        for (const Order& order : orders) {
            SCOPED_TRACE(std::string(test::clipInfo(clip).name) + ", " + order.name);
            auto shared = std::make_shared<SharedDemuxer>(path, std::vector<int>{s.video, s.audio});
            StreamReader video(path, s.video, false, shared);
            StreamReader audio(path, s.audio, false, shared);
            std::vector<Seen> gotVideo, gotAudio;
            for (;;) {
                const auto v = take(video, order.videoStep);
                const auto a = take(audio, order.audioStep);
                append(gotVideo, v);
                append(gotAudio, a);
                if (v.empty() && a.empty()) break;
            }
            EXPECT_EQ(gotVideo, alone.video);
            EXPECT_EQ(gotAudio, alone.audio);
        }
    }
}

TEST(SharedDemuxer, AReaderWhoseQueueOutgrowsItsBoundGoesOnAlone) {
    // Queues of two packets: reading one stream far ahead drops the other's queue.
    const SharedDemuxer::Bounds tiny{2, 1 << 20};
    for (test::Clip clip : kClips) {
        SCOPED_TRACE(test::clipInfo(clip).name);
        const std::string path = test::clipPath(clip);
        const Streams s = streamsOf(path);
        const Alone alone = readAlone(path, s);
        auto shared =
            std::make_shared<SharedDemuxer>(path, std::vector<int>{s.video, s.audio}, tiny, tiny);
        StreamReader video(path, s.video, false, shared);
        StreamReader audio(path, s.audio, false, shared);
        // Some audio from the shared demuxer first, so that going on alone has packets to skip.
        std::vector<Seen> gotAudio = take(audio, 3);
        const std::vector<Seen> gotVideo = take(video);
        append(gotAudio, take(audio));
        EXPECT_EQ(gotVideo, alone.video);
        EXPECT_EQ(gotAudio, alone.audio);
    }
}

TEST(SharedDemuxer, AStreamLeftWaitingTooLongIsReadAloneWhenItsReaderComes) {
    const SharedDemuxer::Bounds tiny{2, 1 << 20};
    const std::string path = test::clipPath(test::Clip::AviMpeg4Pcm);
    const Streams s = streamsOf(path);
    const Alone alone = readAlone(path, s);
    auto shared = std::make_shared<SharedDemuxer>(path, std::vector<int>{s.video, s.audio},
                                                  SharedDemuxer::kJoinedBounds, tiny);
    StreamReader video(path, s.video, false, shared);
    std::vector<Seen> gotVideo = take(video, 10);
    EXPECT_FALSE(shared->join(s.audio, [](const AVStream&) {}));
    StreamReader audio(path, s.audio, false, shared);
    append(gotVideo, take(video));
    EXPECT_EQ(gotVideo, alone.video);
    EXPECT_EQ(take(audio), alone.audio);
}

TEST(SharedDemuxer, AReaderThatSeeksOrRewindsLeavesTheOtherWhereItWas) {
    for (test::Clip clip : kClips) {
        SCOPED_TRACE(test::clipInfo(clip).name);
        const std::string path = test::clipPath(clip);
        const Streams s = streamsOf(path);
        const Alone alone = readAlone(path, s);
        auto shared = std::make_shared<SharedDemuxer>(path, std::vector<int>{s.video, s.audio});
        StreamReader video(path, s.video, false, shared);
        StreamReader audio(path, s.audio, false, shared);
        std::vector<Seen> gotAudio = take(audio, 5);
        take(video, 12);
        // Back to the first frame: the video starts over, the audio goes on.
        video.rewind(true);
        append(gotAudio, take(audio, 5));
        EXPECT_EQ(take(video), alone.video);
        append(gotAudio, take(audio, 5));
        EXPECT_EQ(gotAudio, std::vector<Seen>(alone.audio.begin(), alone.audio.begin() + 15));
        // Then the audio seeks back to its first frame, alone.
        EXPECT_TRUE(audio.seek(alone.audio.front().time, true));
        EXPECT_EQ(take(audio), alone.audio);
    }
}

TEST(SharedDemuxer, StreamsThatCannotBeJoinedAreRefused) {
    const std::string path = test::clipPath(test::Clip::AviMpeg4Pcm);
    const Streams s = streamsOf(path);
    SharedDemuxer shared(path, {s.video, s.audio});
    auto ignore = [](const AVStream&) {};
    EXPECT_FALSE(shared.join(7, ignore));  // not one of its streams
    EXPECT_TRUE(shared.join(s.video, ignore));
    EXPECT_FALSE(shared.join(s.video, ignore));  // already has its reader
    shared.leave(s.video);
    EXPECT_FALSE(shared.join(s.video, ignore));  // left: it is read alone from now on

    SharedDemuxer missing("/nonexistent/none.avi", {0, 1});
    EXPECT_THROW(missing.join(0, ignore), VideoError);
}

}  // namespace
}  // namespace fw::video
