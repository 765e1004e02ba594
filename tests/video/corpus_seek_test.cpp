// Frame numbering and seeking over the real-file corpus: one row per file with what must hold.
// For every frame k of a straight read, a seek to the time that read reported for frame k gives
// frame k again, with the same number and the same bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "buffers.h"
#include "convert/copy_loop.h"
#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

struct SeekRow {
    const char* name;  // the corpus script
    int frames;        // frames the file shows, repeats of empty chunks included
    // How many of them repeat the picture before them (empty chunks); -1: not checked.
    int repeats = -1;
};

const SeekRow kRows[] = {
    {"mpeg1_bframes", 50},
    {"mpeg2_bframes", 60},
    // Cut inside a group: the frames before its first key frame cannot be shown.
    {"mpeg2_cut_vob", 45},
    {"avi_mpeg4_bframes", 50},
    // 48 pictures in 51 chunks: three empty ones at the start repeat the first picture.
    {"avi_mpeg4_packed", 51, 3},
    {"asf_mpeg4_bframes", 60},
    {"mp4_h264_bframes", 60},
    {"avi_h264_bframes", 50},
    {"ts_mpeg2_bframes", 50},
    {"avi_mjpeg_ntsc", 45},
    {"avi_cinepak_allkey", 50},
    {"avi_msvideo1_allkey", 50},
    {"avi_zmbv_allkey", 50},
    {"one_frame_mpeg", 1},
    {"one_frame_avi", 1},
    {"mpeg2_dvd_menu", 1},
    {"avi_empty_chunks", 75, 50},
};

void PrintTo(const SeekRow& row, std::ostream* os) {
    *os << row.name;
}

struct Straight {
    std::vector<Bytes> frames;
    std::vector<std::int32_t> before;  // VideoPosition before each frame was read
};

Straight readStraight(VideoFile& file) {
    Straight read;
    for (;;) {
        const std::int32_t position = file.VideoPosition();
        Bytes frame = file.ReadVideoFrame();
        if (frame.empty()) break;
        read.before.push_back(position);
        read.frames.push_back(std::move(frame));
        if (read.frames.size() > 100000) break;  // a runaway count fails below
    }
    return read;
}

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

class CorpusSeek : public ::testing::TestWithParam<SeekRow> {};

TEST_P(CorpusSeek, EveryFrameIsNumberedAndSeekable) {
    const SeekRow& row = GetParam();
    const std::string path = test::corpusPath(row.name);
    FfmpegVideoFile file;
    file.Open(path);
    ASSERT_TRUE(file.HasVideo());
    EXPECT_EQ(file.FrameCount(), row.frames);

    const Straight all = readStraight(file);
    ASSERT_FALSE(all.frames.empty());
    EXPECT_EQ(static_cast<int>(all.frames.size()), row.frames);
    EXPECT_EQ(file.CurrentFrame(), file.FrameCount());
    EXPECT_EQ(file.VideoPosition(), file.VideoLength());
    int repeats = 0;
    std::int64_t lastTime = -1;
    for (size_t k = 0; k < all.frames.size(); ++k) {
        const FrameHeader& header = viewFrame(all.frames[k]).header;
        EXPECT_EQ(header.frameNumber, static_cast<int>(k) + 1) << "frame " << k;
        EXPECT_EQ(header.positionMs, all.before[k]) << "frame " << k;
        EXPECT_GT(header.positionMs, lastTime) << "frame " << k;
        lastTime = header.positionMs;
        if (k > 0 && samePicture(all.frames[k], all.frames[k - 1])) ++repeats;
    }
    if (row.repeats >= 0) {
        EXPECT_EQ(repeats, row.repeats);
    }

    // Seeks in an order that goes back and forth, so that no seek profits from the one before.
    const int count = static_cast<int>(all.frames.size());
    int mismatches = 0;
    for (int step = 0; step < count; ++step) {
        const int k = step % 2 == 0 ? step / 2 : count - 1 - step / 2;
        const std::int32_t position = viewFrame(all.frames[k]).header.positionMs;
        file.Seek(position);
        EXPECT_EQ(file.CurrentFrame(), k) << "before reading frame " << k << " at " << position;
        const Bytes frame = file.ReadVideoFrame();
        if (frame.empty()) {
            ADD_FAILURE() << "a seek to frame " << k << " at " << position << " ms read nothing";
            ++mismatches;
            continue;
        }
        const int number = viewFrame(frame).header.frameNumber;
        if (number != k + 1 || file.CurrentFrame() != k + 1 || !samePicture(frame, all.frames[k])) {
            ADD_FAILURE() << "a seek to frame " << k << " at " << position
                          << " ms gave frame number " << number << ", CurrentFrame "
                          << file.CurrentFrame() << ", same picture "
                          << samePicture(frame, all.frames[k]);
            ++mismatches;
        }
        if (mismatches > 5) break;
    }
    EXPECT_EQ(mismatches, 0);

    // A seek to the start after the end gives the first frame again.
    file.Seek(file.VideoLength());
    EXPECT_TRUE(file.ReadVideoFrame().empty());
    file.Seek(0);
    const Bytes first = file.ReadVideoFrame();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(file.CurrentFrame(), 1);
    EXPECT_TRUE(samePicture(first, all.frames.front()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSeek, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen capture's empty chunks are frames of the output too: its video lasts as long as the
// source's, in every output kind.
TEST(CorpusEmptyChunks, OutputVideoLastsAsLongAsTheSource) {
    const std::string source = test::corpusPath("avi_empty_chunks");
    struct Kind {
        int type;
        const char* extension;
    } kinds[] = {
        {OutputAvi, "avi"}, {OutputMpeg, "mpg"}, {OutputWmv, "wmv"}, {OutputRealMedia, "rm"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.extension);
        FfmpegVideoFile in;
        in.Open(source);
        EXPECT_EQ(in.VideoLength(), 3000);
        const std::string path = test::tempPath(std::string("empty_chunks.") + kind.extension);
        FfmpegVideoFile out;
        switch (kind.type) {
            case OutputAvi:
                out.SetAVICodecIndex(1);
                out.SetAudioPCM(in.SampleRate(), in.Channels());
                out.SetAudioFormat(in.SampleRate(), in.Channels());
                out.SetVideoFormat(in.Width(), in.Height(), in.FrameRate());
                out.SetAVIVideo(in.Width(), in.Height(), in.FrameRate());
                break;
            case OutputMpeg:
                out.SetAudioFormat(in.SampleRate(), in.Channels());
                out.SetVideoFormat(in.Width(), in.Height(), in.FrameRate());
                out.SetMPEGVideo(1, 1150, in.Width(), in.Height(), in.FrameRate());
                break;
            default:
                (kind.type == OutputWmv ? out.SetWMVProfileIndex(1) : out.SetRMCodecIndex(1));
                out.SetAudioFormat(in.SampleRate(), in.Channels());
                out.SetVideoFormat(in.Width(), in.Height(), in.FrameRate());
                break;
        }
        out.Create(path, kind.type);
        const bool wmv = kind.type == OutputWmv;
        if (!wmv) {
            out.IncludeVideo(true);
            out.IncludeAudio(true);
        }
        convert::copyStreams(in, out, {3000.0, wmv, true, true}, {});
        out.Close();
        const test::StreamSpan video = test::streamSpan(path, "v");
        const test::StreamSpan audio = test::streamSpan(path, "a");
        EXPECT_NEAR(video.length(), 3.0, 0.05);
        EXPECT_NEAR(video.end, audio.end, 0.05);
    }
}

}  // namespace
}  // namespace fw::video
