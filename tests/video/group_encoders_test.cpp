// Groups of pictures encoded side by side come out as one stream: every frame once, in order, a
// key frame at the start of every group, and a decoder reading it straight through gets the
// pictures back. A failure on an encoder's thread reaches the caller.

#include "group_encoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg_ptr.h"
#include "thread_failure.h"
#include "video/video_error.h"

namespace fw::video {
namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 144;

CodecContextPtr openEncoder(const char* name, int gop) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return nullptr;
    CodecContextPtr c(avcodec_alloc_context3(codec));
    c->width = kWidth;
    c->height = kHeight;
    c->time_base = {1, 25};
    c->framerate = {25, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = gop;
    c->bit_rate = 400000;
    c->thread_count = 1;
    if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
    return c;
}

// A bar moving over a gradient, with a cut to a different scene at frame `cut`.
FramePtr pictureAt(int index, int cut) {
    FramePtr f = makeFrame();
    f->width = kWidth;
    f->height = kHeight;
    f->format = AV_PIX_FMT_YUV420P;
    EXPECT_EQ(av_frame_get_buffer(f.get(), 0), 0);
    const bool second = index >= cut;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool bar = std::abs(x - (index * 5) % kWidth) < 8;
            f->data[0][y * f->linesize[0] + x] =
                static_cast<std::uint8_t>(bar      ? 235
                                          : second ? 200 - y
                                                   : 16 + x + y / 2);
        }
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < kHeight / 2; ++y)
            std::memset(f->data[p] + y * f->linesize[p], second ? 90 + 40 * p : 128, kWidth / 2);
    return f;
}

double lumaPsnr(const AVFrame& a, const AVFrame& b) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double d = a.data[0][y * a.linesize[0] + x] - b.data[0][y * b.linesize[0] + x];
            sum += d * d;
        }
    const double mse = sum / (kWidth * kHeight);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Written {
    std::int64_t pts, dts;
    bool key;
    std::vector<std::uint8_t> bytes;
};

TEST(GroupEncoders, GroupsSideBySideMakeOneStreamInOrderThatDecodes) {
    constexpr int kGroup = 5;
    // Three encoders: the first takes frames 0-4, 15-19 and 30-32. The cut at 17 may make the
    // encoder start a key frame of its own there, and it would count its next one from that.
    constexpr int kFrames = 33;  // the last group is short
    constexpr int kCut = 17;
    // RealVideo's packets are only decodable as a RealMedia file wraps them; the conversion tests
    // read those back.
    const struct {
        const char* name;
        bool decodeHere;
    } kEncoders[] = {{"wmv2", true}, {"msmpeg4", true}, {"rv20", false}};
    for (const auto& [name, decodeHere] : kEncoders) {
        SCOPED_TRACE(name);
        std::vector<CodecContextPtr> encoders;
        for (int i = 0; i < 3; ++i) encoders.push_back(openEncoder(name, kGroup));
        ASSERT_TRUE(encoders[0] && encoders[1] && encoders[2]);
        ASSERT_TRUE(GroupEncoders::suits(*encoders[0]));

        // However few pictures may wait for the encoders, the stream comes out the same.
        std::vector<FramePtr> sources;
        for (int i = 0; i < kFrames; ++i) sources.push_back(pictureAt(i, kCut));
        auto encodeAll = [&](int picturesInFlight) {
            std::vector<Written> written;
            const PacketSink sink = [&](AVPacket& p) {
                written.push_back({p.pts, p.dts, (p.flags & AV_PKT_FLAG_KEY) != 0,
                                   std::vector<std::uint8_t>(p.data, p.data + p.size)});
            };
            std::vector<CodecContextPtr> lanes;
            for (int i = 0; i < 3; ++i) lanes.push_back(openEncoder(name, kGroup));
            EXPECT_TRUE(lanes[0] && lanes[1] && lanes[2]);
            if (!lanes[0] || !lanes[1] || !lanes[2]) return written;
            GroupEncoders groups({lanes[0].get(), lanes[1].get(), lanes[2].get()}, kGroup,
                                 picturesInFlight);
            for (const FramePtr& source : sources) groups.send(*source, sink);
            groups.finish(sink);
            return written;
        };
        const std::vector<Written> packets = encodeAll(2 * kGroup);
        for (int picturesInFlight : {3, 1}) {
            SCOPED_TRACE(picturesInFlight);
            const std::vector<Written> again = encodeAll(picturesInFlight);
            ASSERT_EQ(again.size(), packets.size());
            for (std::size_t i = 0; i < packets.size(); ++i)
                EXPECT_EQ(again[i].bytes, packets[i].bytes) << "frame " << i;
        }
        ASSERT_EQ(packets.size(), static_cast<std::size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_EQ(packets[i].pts, i);
            EXPECT_EQ(packets[i].dts, i);
            if (i % kGroup == 0) {
                EXPECT_TRUE(packets[i].key) << "frame " << i;
            }
        }

        if (!decodeHere) continue;
        // One decoder, straight through, as a player reads the file.
        const AVCodec* codec = avcodec_find_decoder(encoders[0]->codec_id);
        ASSERT_TRUE(codec);
        CodecContextPtr decoder(avcodec_alloc_context3(codec));
        decoder->width = kWidth;
        decoder->height = kHeight;
        const std::vector<std::uint8_t> header(
            encoders[0]->extradata, encoders[0]->extradata + encoders[0]->extradata_size);
        if (!header.empty()) {
            decoder->extradata = static_cast<std::uint8_t*>(
                av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            std::memcpy(decoder->extradata, header.data(), header.size());
            decoder->extradata_size = static_cast<int>(header.size());
        }
        ASSERT_EQ(avcodec_open2(decoder.get(), codec, nullptr), 0);
        FramePtr picture = makeFrame();
        PacketPtr packet = makePacket();
        int decoded = 0;
        auto receive = [&] {
            while (avcodec_receive_frame(decoder.get(), picture.get()) == 0) {
                EXPECT_GT(lumaPsnr(*picture, *sources[decoded]), 28.0) << "frame " << decoded;
                ++decoded;
                av_frame_unref(picture.get());
            }
        };
        for (const Written& w : packets) {
            ASSERT_EQ(av_new_packet(packet.get(), static_cast<int>(w.bytes.size())), 0);
            std::memcpy(packet->data, w.bytes.data(), w.bytes.size());
            packet->pts = w.pts;
            ASSERT_EQ(avcodec_send_packet(decoder.get(), packet.get()), 0);
            av_packet_unref(packet.get());
            receive();
        }
        avcodec_send_packet(decoder.get(), nullptr);
        receive();
        EXPECT_EQ(decoded, kFrames);
    }
}

TEST(GroupEncoders, AFailureOnAnEncodersThreadReachesTheCaller) {
    std::vector<CodecContextPtr> encoders;
    for (int i = 0; i < 2; ++i) encoders.push_back(openEncoder("wmv2", 4));
    ASSERT_TRUE(encoders[0] && encoders[1]);
    int written = 0;
    std::optional<VideoError> failure;
    try {
        GroupEncoders groups({encoders[0].get(), encoders[1].get()}, 4, 8);
        const FramePtr picture = pictureAt(0, 100);
        groups.send(*picture, [&](AVPacket&) { ++written; });
        armThreadFault(ThreadSite::EncoderGroup, InjectedFault::RuntimeError);
        for (int i = 1; i < 40; ++i) groups.send(*picture, [&](AVPacket&) { ++written; });
        groups.finish([&](AVPacket&) { ++written; });
    } catch (const VideoError& error) {
        failure = error;
    }
    ASSERT_TRUE(failure) << "the failure was lost";
    EXPECT_EQ(failure->number(), kErrorEncode);
    EXPECT_NE(failure->description().find("injected failure"), std::string::npos)
        << failure->description();
    EXPECT_LT(written, 40);
}

// An output abandoned half way (a failure elsewhere, the program ending) destroys the encoders
// with frames still waiting: the threads stop without encoding them, and the sanitizer builds
// check that nothing they touch is gone before they end.
TEST(GroupEncoders, DestroyedWithFramesWaitingTheThreadsStop) {
    std::vector<CodecContextPtr> encoders;
    for (int i = 0; i < 2; ++i) encoders.push_back(openEncoder("wmv2", 3));
    ASSERT_TRUE(encoders[0] && encoders[1]);
    const FramePtr picture = pictureAt(0, 100);
    int written = 0;
    {
        GroupEncoders groups({encoders[0].get(), encoders[1].get()}, 3, 12);
        for (int i = 0; i < 12; ++i) groups.send(*picture, [&](AVPacket&) { ++written; });
    }
    EXPECT_LE(written, 12);
}

}  // namespace
}  // namespace fw::video
