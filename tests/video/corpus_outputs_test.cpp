// The real-file corpus against the output role and the facts a user sees: every odd source
// converts into every output kind (sizes, rates and picture layouts the encoders cannot take are
// adjusted before the file is made), parsing progress only goes forward, protected and damaged
// files are refused at Open with words that say why. One row per corpus file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "convert/copy_loop.h"
#include "ffmpeg_video_file.h"
#include "output_codecs.h"
#include "output_writer.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_error.h"

namespace fw::video {
namespace {

// An output kind as the conversion run sets it up, with the source's own size ("As Source").
struct Kind {
    const char* name;
    int outputType;
    int index;  // AVI codec, Windows Media profile or RealMedia codec (1-based)
    int mpegVersion;
    const char* extension;
    const char* videoCodec;  // as ffprobe names it
};

const Kind kKinds[] = {
    {"avi", OutputAvi, 1, 1, "avi", "mpeg4"},
    {"mpeg1", OutputMpeg, 1, 1, "mpg", "mpeg1video"},
    {"mpeg2", OutputMpeg, 1, 2, "mpg", "mpeg2video"},
    {"wmv", OutputWmv, 8, 1, "wmv", "wmv2"},
    {"rm_rv10", OutputRealMedia, 3, 1, "rm", "rv10"},
    {"rm_rv20", OutputRealMedia, 6, 1, "rm", "rv20"},
};

struct Row {
    const char* corpus;
    // Words the error raised by Open must hold; empty: the file opens and converts into every
    // kind with both tracks.
    std::vector<std::string> openError;
    // A file refused at Open is also not a supported file: one of a kind the component refuses
    // whole, told by its header. (A damaged file of a supported kind is found out by Open.)
    bool supported = true;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.corpus;
}

const Row kRows[] = {
    {"mpeg2_portrait", {}},
    {"avi_mjpeg_camera422", {}},
    {"avi_h264_444_odd", {}},
    {"avi_pal8_game", {}},
    {"avi_noninterleaved", {}},
    {"asf_drm_v1", {"asf_drm_v1.wmv", "protected"}, false},
    {"asf_drm_v7", {"asf_drm_v7.wmv", "protected"}, false},
    {"avi_header_16000", {"avi_header_16000.avi", "16000 x 16000", "8192"}, false},
    {"avi_header_640x480", {"avi_header_640x480.avi", "640 x 480", "none of its frames"}},
};

void setUp(VideoFile& in, VideoFile& out, const Kind& kind) {
    const int w = in.HasVideo() ? in.Width() : 0;
    const int h = in.HasVideo() ? in.Height() : 0;
    switch (kind.outputType) {
        case OutputAvi:
            out.SetAVICodecIndex(kind.index);
            out.SetAudioPCM(in.SampleRate(), in.Channels());
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetAVIVideo(w, h, in.FrameRate());
            break;
        case OutputMpeg:
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetMPEGVideo(kind.mpegVersion, kind.mpegVersion == 2 ? 2376 : 1150, w, h,
                             in.FrameRate());
            break;
        case OutputWmv:
            out.SetWMVProfileIndex(kind.index);
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
        case OutputRealMedia:
            out.SetRMCodecIndex(kind.index);
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
    }
}

double rateOf(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::stod(text);
    const double den = std::stod(text.substr(slash + 1));
    return den > 0 ? std::stod(text.substr(0, slash)) / den : 0;
}

// Converts the whole source into `kind` and checks the output: ffprobe opens it, both tracks are
// there and as long as the source's, the picture keeps the source's shape.
void convertAndCheck(const std::string& source, const Kind& kind, const std::string& stem) {
    SCOPED_TRACE(kind.name);
    FfmpegVideoFile in;
    in.Open(source);
    ASSERT_TRUE(in.HasVideo());
    ASSERT_TRUE(in.HasAudio());
    const double videoSeconds = (in.VideoLength() - in.VideoPosition()) / 1000.0;
    const double audioSeconds = (in.AudioLength() - in.AudioPosition()) / 1000.0;
    const std::string path = test::tempPath(stem + "_" + kind.name + "." + kind.extension);
    FfmpegVideoFile out;
    setUp(in, out, kind);
    try {
        out.Create(path, kind.outputType);
        const bool wmv = kind.outputType == OutputWmv;
        if (!wmv) {
            out.IncludeVideo(true);
            out.IncludeAudio(true);
        }
        convert::copyStreams(
            in, out,
            {static_cast<double>(std::max(in.VideoLength(), in.AudioLength())), wmv, true, true},
            {});
        out.Close();
    } catch (const VideoError& e) {
        FAIL() << std::hex << e.number() << ": " << e.what();
    }
    const auto facts = test::probeFile(path);
    ASSERT_TRUE(facts) << "ffprobe cannot read " << path;
    ASSERT_TRUE(facts->video());
    ASSERT_TRUE(facts->audio());
    EXPECT_EQ(facts->video()->codecName, kind.videoCodec);
    // The picture keeps the source's shape (within what rounding to the codec's block size
    // costs) and RealVideo 1.0 stays below 4096 macroblocks.
    const double sourceShape = static_cast<double>(in.Width()) / in.Height();
    const double outputShape = static_cast<double>(facts->video()->width) / facts->video()->height;
    EXPECT_NEAR(outputShape / sourceShape, 1.0, 0.03)
        << facts->video()->width << "x" << facts->video()->height;
    if (std::string(kind.videoCodec) == "rv10") {
        EXPECT_LT((facts->video()->width / 16) * (facts->video()->height / 16), 4096);
    }
    const double outputRate = rateOf(test::videoFrameRate(path));
    if (kind.outputType == OutputRealMedia) {
        // RealMedia keeps whole frames per second: the nearest one to the source's.
        EXPECT_EQ(outputRate, std::min(30.0, std::round(in.FrameRate())));
    }
    // One frame of the output (or of the source, when it is slower) plus a little.
    const double frame = 1.0 / std::min(outputRate, in.FrameRate());
    const double tolerance = frame + 0.05;
    const test::StreamSpan video = test::streamSpan(path, "v");
    const test::StreamSpan audio = test::streamSpan(path, "a");
    EXPECT_NEAR(video.length(), videoSeconds, tolerance);
    EXPECT_NEAR(audio.length(), audioSeconds, tolerance);
}

class CorpusOutputs : public ::testing::TestWithParam<Row> {};

TEST_P(CorpusOutputs, HoldsWhatItsRowSays) {
    const Row& row = GetParam();
    const std::string source = test::corpusPath(row.corpus);
    // Parsing progress only goes forward, from 0 to 100 for a file that opens.
    std::vector<int> percents;
    FfmpegVideoFile in;
    in.ParsingVideoFile = [&](int percent) { percents.push_back(percent); };
    bool opened = false;
    try {
        in.Open(source);
        opened = true;
    } catch (const VideoError& e) {
        if (row.openError.empty()) FAIL() << e.what();
        EXPECT_EQ(e.number(), kErrorCannotOpen) << e.what();
        for (const std::string& words : row.openError) {
            EXPECT_NE(std::string(e.what()).find(words), std::string::npos)
                << "\"" << e.what() << "\" does not say " << words;
        }
    }
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()))
        << ::testing::PrintToString(percents);
    if (!row.openError.empty()) {
        EXPECT_FALSE(opened) << "Open accepted " << row.corpus;
        EXPECT_EQ(in.IsSupportedFile(source), row.supported);
        return;
    }
    ASSERT_TRUE(opened);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    in.Close();
    for (const Kind& kind : kKinds) convertAndCheck(source, kind, row.corpus);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusOutputs, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.corpus); });

// Every file of the corpus, whatever class it stands for: parsing progress only goes forward,
// whether the file opens or is refused.
TEST(CorpusParsing, ProgressNeverGoesBackOnAnyCorpusFile) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FW_CORPUS_DIR)) {
        const auto& file = entry.path();
        if (file.extension() == ".sh" && file.stem() != "make_all") names.push_back(file.stem());
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<int> percents;
        FfmpegVideoFile in;
        in.ParsingVideoFile = [&](int percent) { percents.push_back(percent); };
        try {
            in.Open(test::corpusPath(name));
            EXPECT_EQ(percents.back(), 100);
        } catch (const VideoError&) {
            // Refused files are the rows' business; here only the progress counts.
        }
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()))
            << ::testing::PrintToString(percents);
    }
}

// A picture far thinner than the codec's blocks cannot keep its shape: Create refuses it in words
// (which file, what size, what the codec takes) and makes no file.
TEST(CorpusOutputRefusal, ASizeThatCannotKeepItsShapeIsRefusedBeforeTheFileIsMade) {
    const std::string path = test::tempPath("thin.rm");
    FfmpegVideoFile out;
    out.SetRMCodecIndex(1);
    out.SetAudioFormat(44100, 2);
    out.SetVideoFormat(4000, 6, 25);
    try {
        out.Create(path, OutputRealMedia);
        FAIL() << "a 4000 x 6 RealVideo 1.0 file was made";
    } catch (const VideoError& e) {
        EXPECT_EQ(e.number(), kErrorCannotCreate);
        const std::string text = e.what();
        for (const std::string& words : {path, std::string("4000 x 6"), out.RMCodecName()}) {
            EXPECT_NE(text.find(words), std::string::npos) << text << " does not say " << words;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The last guard, for a frame that still comes out larger than a RealMedia packet (an encoder
// without the buffer model that holds frames below it): the failure names the file, the stream,
// the time and the size, and says what is wrong in words.
TEST(CorpusOutputRefusal, AFrameTooLargeForItsFileIsToldInWords) {
    const std::string path = test::tempPath("too large.rm");
    OutputSettings settings;
    settings.path = path;
    settings.muxer = "rm";
    VideoEncoderSettings video;
    video.encoder = "rv20";
    video.width = 1088;
    video.height = 1920;
    video.bitRate = 20'000'000;
    settings.video = video;
    OutputWriter writer(settings);
    // Noise: no encoder makes it small.
    std::mt19937 random(7);
    std::optional<VideoError> failure;
    try {
        for (int i = 0; i < 5; ++i) {
            Bytes frame = test::syntheticFrame(1088, 1920, i * 40);
            const std::size_t pictureStart = frame.size() - 1088 * 1920 * 3 / 2;
            for (std::size_t b = pictureStart; b < frame.size(); ++b)
                frame[b] = static_cast<std::uint8_t>(random());
            const FrameView view = viewFrame(frame);
            writer.writeVideo(view, std::move(frame));
        }
        writer.close();
    } catch (const VideoError& e) {
        failure = e;
    }
    ASSERT_TRUE(failure) << "a RealMedia packet above 64 KB was written";
    EXPECT_EQ(failure->number(), kErrorEncode);
    for (const std::string& words :
         {path, std::string("video"), std::string("bytes"), std::string("larger than")}) {
        EXPECT_NE(failure->description().find(words), std::string::npos)
            << failure->description() << " does not say " << words;
    }
}

// Refusals say which file and why in words, before the library's own reason, and keep the
// numbers callers test.
TEST(CorpusOutputRefusal, RefusalsNameTheFileAndWhy) {
    const std::string missing = test::tempPath("no such file.avi");
    const std::string text = test::tempPath("notes.avi");
    {
        std::ofstream out(text);
        out << "These are not pictures.\n";
    }
    const std::string folderless = test::tempPath("no folder") + "/out.avi";
    struct Case {
        std::string name;
        std::function<void()> action;
        std::uint32_t number;
        std::vector<std::string> words;
    } cases[] = {
        {"missing",
         [&] { FfmpegVideoFile().Open(missing); },
         kErrorCannotOpen,
         {missing, "does not exist"}},
        {"not video",
         [&] { FfmpegVideoFile().Open(text); },
         kErrorCannotOpen,
         {text, "not in a format this program reads"}},
        {"no folder",
         [&] {
             FfmpegVideoFile out;
             out.SetAudioFormat(44100, 2);
             out.SetVideoFormat(176, 144, 25);
             out.Create(folderless, OutputAvi);
         },
         kErrorCannotCreate,
         {folderless, "cannot be written there"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "nothing was refused";
        } catch (const VideoError& e) {
            EXPECT_EQ(e.number(), c.number);
            for (const std::string& words : c.words) {
                EXPECT_NE(std::string(e.what()).find(words), std::string::npos)
                    << "\"" << e.what() << "\" does not say " << words;
            }
        }
    }
}

}  // namespace
}  // namespace fw::video
