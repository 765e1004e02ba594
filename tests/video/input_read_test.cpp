/*
 * Tests that FfmpegVideoFile decodes every clip to its end with consistent frame numbers, times
 * and positions, that it keeps reading truncated or damaged files, and that Seek lands on the same
 * picture and audio samples as a straight decode. readAllVideo and readAllAudio drain a file by
 * reading until an empty Bytes comes back, which is the end-of-stream signal these tests rely on.
 * The seek tests open each clip twice. One copy is read straight through as the reference, and the
 * other is seeked and compared to it with samePicture or sample by sample.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "buffers.h"
#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

using test::Clip;

// Byte count asked of ReadAudio. Every block but the last is expected to hold this rounded down to
// whole sample frames: 16-bit stereo has 4-byte frames, so 2304 bytes is 576 frames.
constexpr int kBlock = 2304;

// frames[i] and positions[i] describe the same read, so the two vectors always have equal length.
struct VideoRead {
    std::vector<Bytes> frames;
    std::vector<std::int32_t> positions;  // VideoPosition after each frame
};

// The position is recorded after the frame is read, so positions[i] is where the file stands once
// frame i is consumed. The tests compare it with the frame's own start time and with the straight
// decode's positions after a seek.
VideoRead readAllVideo(VideoFile& file) {
    VideoRead read;
    for (;;) {
        Bytes frame = file.ReadVideoFrame();
        if (frame.empty()) break;
        read.positions.push_back(file.VideoPosition());
        read.frames.push_back(std::move(frame));
    }
    return read;
}

// Assumes 16-bit interleaved samples, hence the byte count of size * 2. For example, 576 stereo
// frames give 1152 values copied from 2304 bytes.
std::vector<std::int16_t> samplesOf(const Bytes& block) {
    const AudioView view = viewAudio(block);
    std::vector<std::int16_t> samples(static_cast<size_t>(view.sampleFrames) *
                                      view.header.channels);
    std::memcpy(samples.data(), view.samples, samples.size() * 2);
    return samples;
}

// Concatenates the samples of every block into one interleaved vector. When blocks is given, the
// raw blocks are kept too, so callers can check their headers.
std::vector<std::int16_t> readAllAudio(VideoFile& file, std::vector<Bytes>* blocks = nullptr) {
    std::vector<std::int16_t> all;
    for (;;) {
        Bytes block = file.ReadAudio(kBlock);
        if (block.empty()) break;
        const auto samples = samplesOf(block);
        all.insert(all.end(), samples.begin(), samples.end());
        if (blocks) blocks->push_back(std::move(block));
    }
    return all;
}

// Frames of different size or pixel format differ at once. Otherwise each plane must match in byte
// count and content. The plane count is read from the first frame only.
bool samePicture(const Bytes& a, const Bytes& b) {
    const FrameView x = viewFrame(a);
    const FrameView y = viewFrame(b);
    if (x.header.width != y.header.width || x.header.height != y.header.height ||
        x.header.pixelFormat != y.header.pixelFormat)
        return false;
    for (int p = 0; p < x.header.planeCount; ++p)
        if (x.header.planeBytes[p] != y.header.planeBytes[p] ||
            std::memcmp(x.data[p], y.data[p], x.header.planeBytes[p]) != 0)
            return false;
    return true;
}

// TruncatedAvi is left out here because its frame count and ending are checked by their own rules
// further down.
TEST(InputRead, EveryFrameAndEveryBlockToTheEnd) {
    for (const test::ClipInfo& info : test::allClips()) {
        if (info.clip == Clip::TruncatedAvi) continue;
        SCOPED_TRACE(info.name);
        FfmpegVideoFile file;
        file.Open(test::clipPath(info.clip));
        if (info.hasVideo) {
            const VideoRead read = readAllVideo(file);
            // ASSERT rather than EXPECT, because the loop below indexes positions and frames and
            // the checks after it use front() and back().
            ASSERT_EQ(static_cast<int>(read.frames.size()), file.FrameCount());
            std::int64_t lastTime = -1;
            for (size_t i = 0; i < read.frames.size(); ++i) {
                const FrameView view = viewFrame(read.frames[i]);
                // Frame numbers are 1-based: the first frame read is number 1.
                EXPECT_EQ(view.header.frameNumber, static_cast<int>(i) + 1);
                EXPECT_EQ(view.header.width, info.width);
                EXPECT_EQ(view.header.height, info.height);
                EXPECT_GT(view.header.positionMs, lastTime);
                // The position after a frame must lie beyond that frame's start time, so it points
                // at where the next frame begins.
                EXPECT_GT(read.positions[i], view.header.positionMs);
                lastTime = view.header.positionMs;
            }
            EXPECT_LT(viewFrame(read.frames.front()).header.positionMs, 100);
            // After the last frame the position equals VideoLength, so the length runs to the end
            // of the last frame, not to its start.
            EXPECT_EQ(read.positions.back(), file.VideoLength());
            EXPECT_EQ(file.CurrentFrame(), file.FrameCount());
            EXPECT_TRUE(file.ReadVideoFrame().empty());  // and stays ended
        } else {
            EXPECT_TRUE(file.ReadVideoFrame().empty());
        }
        if (info.hasAudio) {
            std::vector<Bytes> blocks;
            const auto samples = readAllAudio(file, &blocks);
            ASSERT_FALSE(blocks.empty());
            // Bytes per sample frame, assuming 16-bit samples. With 5 channels this is 10 bytes,
            // and full blocks then hold 2304 / 10 * 10 = 2300 bytes.
            const int frameBytes = 2 * info.channels;
            std::int64_t lastPosition = -1;
            for (size_t i = 0; i < blocks.size(); ++i) {
                const AudioView view = viewAudio(blocks[i]);
                EXPECT_EQ(view.header.sampleRate, info.sampleRate);
                EXPECT_EQ(view.header.channels, info.channels);
                if (i + 1 < blocks.size()) {
                    // Only the last block may be shorter than the rounded request.
                    EXPECT_EQ(view.header.payloadBytes, kBlock / frameBytes * frameBytes);
                }
                EXPECT_GT(view.header.positionMs, lastPosition);
                lastPosition = view.header.positionMs;
            }
            const double decoded = static_cast<double>(samples.size()) / info.channels;
            // Compares sample frames, not interleaved values, with SamplesCount, allowing 4096
            // frames of difference.
            EXPECT_NEAR(decoded, file.SamplesCount(), 2 * 2048);
            EXPECT_NEAR(file.AudioPosition(), file.AudioLength(), 100);
            EXPECT_TRUE(file.ReadAudio(kBlock).empty());
        } else {
            EXPECT_TRUE(file.ReadAudio(kBlock).empty());
        }
    }
}

// The conversion loop's pattern: video while it is not ahead of audio, audio otherwise.
TEST(InputRead, InterleavedReadsKeepBothStreamsWhole) {
    FfmpegVideoFile file;
    file.Open(test::clipPath(Clip::Mpeg1));
    int frames = 0;
    size_t audioBytes = 0;
    bool videoDone = false;
    bool audioDone = false;
    while (!videoDone || !audioDone) {
        // Video is read while its position is not ahead of audio's, or once audio has ended.
        // Otherwise audio is read. Each stream is read until it returns empty, so neither can end
        // the loop early.
        if (!videoDone && (file.VideoPosition() <= file.AudioPosition() || audioDone)) {
            videoDone = file.ReadVideoFrame().empty();
            frames += videoDone ? 0 : 1;
        } else {
            const Bytes block = file.ReadAudio(kBlock);
            audioDone = block.empty();
            if (!audioDone) audioBytes += viewAudio(block).header.payloadBytes;
        }
    }
    EXPECT_EQ(frames, file.FrameCount());
    // The division by 4 takes this clip's audio as 16-bit stereo, turning payload bytes into
    // sample frames.
    EXPECT_NEAR(static_cast<double>(audioBytes) / 4, file.SamplesCount(), 2 * 1152);
}

TEST(InputRead, TruncatedFilePlaysAsFarAsItCanBeDecoded) {
    FfmpegVideoFile file;
    const std::string path = test::clipPath(Clip::TruncatedAvi);
    EXPECT_TRUE(file.TestFormat1(path));
    ASSERT_TRUE(file.IsSupportedFile(path));
    file.Open(path);
    ASSERT_TRUE(file.HasVideo());
    // FrameCount here is what the file reports before decoding. At least one frame less than that
    // must actually decode, since the last frame may be cut.
    EXPECT_GT(file.FrameCount(), 5);
    EXPECT_LT(file.FrameCount(), 50);
    const VideoRead read = readAllVideo(file);
    EXPECT_GE(static_cast<int>(read.frames.size()), file.FrameCount() - 1);
    EXPECT_FALSE(readAllAudio(file).empty());
    // Seeking to the middle of a truncated file must still yield a picture.
    file.Seek(file.VideoLength() / 2);
    EXPECT_FALSE(file.ReadVideoFrame().empty());
}

// Damage in the middle of a file (overwritten bytes) costs the frames it hits, not the rest.
TEST(InputRead, DamagedMiddleDoesNotEndTheStreams) {
    for (Clip clip : {Clip::Mpeg1, Clip::AviMpeg4Mp3, Clip::Wmv}) {
        SCOPED_TRACE(test::clipInfo(clip).name);
        std::ifstream in(test::clipPath(clip), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Overwrites 3000 bytes starting at 40 % of the file with a fixed, repeatable pattern. For
        // a 1,000,000-byte file that is bytes 400000 to 402999.
        for (size_t i = bytes.size() * 4 / 10; i < bytes.size() * 4 / 10 + 3000; ++i)
            bytes[i] = static_cast<char>(i * 7919 % 251);
        const std::string path =
            test::tempPath(std::string("damaged_") + test::clipInfo(clip).name);
        // The temporary stream is flushed and closed at the end of this statement, before Open
        // reads the file.
        std::ofstream(path, std::ios::binary) << bytes;

        FfmpegVideoFile file;
        file.Open(path);
        const VideoRead read = readAllVideo(file);
        // Thirty frames and a last frame at 1.9 s or later show that decoding went on past the
        // damage rather than stopping there.
        ASSERT_GE(read.frames.size(), 30u);
        EXPECT_GE(viewFrame(read.frames.back()).header.positionMs, 1900);
        std::vector<Bytes> blocks;
        readAllAudio(file, &blocks);
        ASSERT_FALSE(blocks.empty());
        EXPECT_GE(viewAudio(blocks.back()).header.positionMs, 1800);
    }
}

class InputSeek : public ::testing::TestWithParam<Clip> {};

// A seek lands on the frame that a straight decode shows at that time, key frame or not.
TEST_P(InputSeek, LandsOnTheFrameAStraightDecodeShows) {
    FfmpegVideoFile straight;
    straight.Open(test::clipPath(GetParam()));
    const VideoRead all = readAllVideo(straight);
    ASSERT_FALSE(all.frames.empty());

    FfmpegVideoFile file;
    file.Open(test::clipPath(GetParam()));
    const std::int32_t length = file.VideoLength();
    // The positions come out of order, so the test covers backward seeks, position 0 and the last
    // millisecond.
    for (std::int32_t position : {1234, 0, 37, 500, 520, 1000, 1999, length - 1, 760, 80}) {
        SCOPED_TRACE(position);
        size_t expected = 0;
        // expected ends as the index of the last frame that starts at or before the position. It
        // stays 0 when no frame qualifies.
        for (size_t i = 0; i < all.frames.size(); ++i)
            if (viewFrame(all.frames[i]).header.positionMs <= position) expected = i;
        file.Seek(position);
        // VideoPosition reports the requested time exactly, not the start of the frame landed on.
        // CurrentFrame is the 0-based index of the next frame to read.
        EXPECT_EQ(file.VideoPosition(), position);
        EXPECT_EQ(file.CurrentFrame(), static_cast<int>(expected));
        const Bytes frame = file.ReadVideoFrame();
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(viewFrame(frame).header.frameNumber, static_cast<int>(expected) + 1);
        EXPECT_EQ(file.CurrentFrame(), static_cast<int>(expected) + 1);
        // After the read, the position must equal the straight decode's position after that same
        // frame.
        EXPECT_EQ(file.VideoPosition(), all.positions[expected]);
        EXPECT_TRUE(samePicture(frame, all.frames[expected]));
        // Reading on continues with the following frame.
        if (expected + 1 < all.frames.size()) {
            const Bytes next = file.ReadVideoFrame();
            ASSERT_FALSE(next.empty());
            EXPECT_TRUE(samePicture(next, all.frames[expected + 1]));
        }
    }
    // A seek past the end leaves both streams ended. The Seek(0) below checks that the file
    // recovers from that state.
    file.Seek(length + 500);
    EXPECT_TRUE(file.ReadVideoFrame().empty());
    EXPECT_TRUE(file.ReadAudio(kBlock).empty());
    file.Seek(0);  // and back from the end
    EXPECT_TRUE(samePicture(file.ReadVideoFrame(), all.frames.front()));
}

INSTANTIATE_TEST_SUITE_P(Clips, InputSeek,
                         ::testing::Values(Clip::AviMpeg4Mp3, Clip::Mpeg1, Clip::Mpeg2, Clip::Wmv,
                                           Clip::OddSize),
                         [](const auto& info) { return test::clipInfo(info.param).name; });

class InputAudioSeek : public ::testing::TestWithParam<Clip> {};

// Audio lands on the sample of the position: the block after a seek is the straight decode's
// audio from that sample on.
TEST_P(InputAudioSeek, StartsAtTheSampleOfThePosition) {
    const test::ClipInfo& info = test::clipInfo(GetParam());
    FfmpegVideoFile straight;
    straight.Open(test::clipPath(GetParam()));
    const auto all = readAllAudio(straight);

    FfmpegVideoFile file;
    file.Open(test::clipPath(GetParam()));
    for (std::int32_t position : {1500, 3, 700, 1000, 0}) {
        SCOPED_TRACE(position);
        file.Seek(position);
        EXPECT_EQ(file.AudioPosition(), position);
        const Bytes block = file.ReadAudio(kBlock);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(viewAudio(block).header.positionMs, position);
        const auto samples = samplesOf(block);
        // Index of the first interleaved value at the position. For 700 ms at 44100 Hz stereo: 700
        // * 44100 / 1000 = 30870 frames, times 2 = 61740. Integer division rounds down.
        const size_t first = static_cast<size_t>(position) * info.sampleRate / 1000 * info.channels;
        ASSERT_LE(first + samples.size(), all.size());
        // Float decoders may round the last bit differently after a restart; a sample off
        // would differ by hundreds on the test tone.
        int worst = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(samples[i] - all[first + i]));
        EXPECT_LE(worst, 4);
        // Reading a block must move the audio position past the seek target.
        EXPECT_GT(file.AudioPosition(), position);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, InputAudioSeek,
                         ::testing::Values(Clip::AviMpeg4Pcm, Clip::AviMpeg4Mp3, Clip::Mpeg2,
                                           Clip::AudioOnly),
                         [](const auto& info) { return test::clipInfo(info.param).name; });

}  // namespace
}  // namespace fw::video
