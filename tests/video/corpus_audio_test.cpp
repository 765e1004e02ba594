// The audio side of the real-file corpus, one row per file: the sample count, the length and what
// ReadAudio delivers agree; sync survives conversion into every output kind (a white flash and a
// beep at the same instants stay together); a video track that ends long before its audio still
// gives outputs that play to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "buffers.h"
#include "convert/copy_loop.h"
#include "ffmpeg_video_file.h"
#include "output_codecs.h"
#include "tests/video/clips.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

constexpr int kBlock = 2304;

struct CorpusFile {
    const char* name;  // tests/video/corpus/<name>.sh
    bool hasVideo;
    int sampleRate;
    int channels;
    double audioSeconds;   // how long the sound plays
    double audioStartsMs;  // where the sound starts after the picture, on the file's timeline
    bool flashAndBeep;     // a white flash and a beep at the same instants: sync is measured
    bool everyKind;        // converted into every output kind, which must play to the end
};

void PrintTo(const CorpusFile& f, std::ostream* os) {
    *os << f.name;
}

// WMA's decoder gives its first sound one or two frames (46 ms each) into the track: its sound
// starts that much after the picture, in step with it.
const CorpusFile kFiles[] = {
    {"asf_wma2", true, 44100, 2, 4.0, 46, true, false},
    {"avi_wma2", true, 44100, 2, 4.0, 93, true, false},
    {"asf_vorbis_vbr", true, 44100, 2, 4.0, 0, true, false},
    {"asf_speex_voice", true, 16000, 1, 4.0, 0, true, false},
    {"rm_ac3", true, 48000, 2, 4.0, 0, true, false},
    {"mpeg1_late_audio_sync", true, 44100, 2, 3.764, 236, true, true},
    {"mpeg2_dvd_menu", true, 48000, 2, 10.0, 0, false, true},
};

// ---- reading ----

struct AudioRead {
    std::int64_t samples = 0;  // sample frames delivered
    std::int64_t firstMs = -1;
    std::int64_t endMs = 0;  // where the last block ends
};

AudioRead readAllAudio(VideoFile& file) {
    AudioRead read;
    for (;;) {
        const Bytes block = file.ReadAudio(kBlock);
        if (block.empty()) break;
        const AudioView view = viewAudio(block);
        if (read.firstMs < 0) read.firstMs = view.header.positionMs;
        read.samples += view.sampleFrames;
        read.endMs = view.header.positionMs +
                     static_cast<std::int64_t>(view.sampleFrames) * 1000 / view.header.sampleRate;
    }
    return read;
}

// Where the first mostly white frame is shown, through the component.
std::optional<std::int64_t> firstFlashMs(VideoFile& file) {
    for (;;) {
        const Bytes frame = file.ReadVideoFrame();
        if (frame.empty()) return std::nullopt;
        const FrameView view = viewFrame(frame);
        std::int64_t sum = 0;
        for (int y = 0; y < view.header.height; ++y)
            for (int x = 0; x < view.header.width; ++x)
                sum += view.data[0][y * view.linesize[0] + x];
        if (sum > 128LL * view.header.width * view.header.height) return view.header.positionMs;
    }
}

// Where the first sample louder than a tenth of full scale lies, through the component.
std::optional<std::int64_t> firstBeepMs(VideoFile& file) {
    for (;;) {
        const Bytes block = file.ReadAudio(kBlock);
        if (block.empty()) return std::nullopt;
        const AudioView view = viewAudio(block);
        for (int i = 0; i < view.sampleFrames * view.header.channels; ++i) {
            std::int16_t sample;
            std::memcpy(&sample, view.samples + i, sizeof sample);
            if (std::abs(sample) > 3277)
                return view.header.positionMs +
                       static_cast<std::int64_t>(i / view.header.channels) * 1000 /
                           view.header.sampleRate;
        }
    }
}

// SamplesCount, AudioLength and what ReadAudio gives agree within one block; returns the read.
AudioRead expectCountAndReadsAgree(VideoFile& in) {
    const int blockSamples = kBlock / (2 * in.Channels());
    const double blockMs = 1000.0 * blockSamples / in.SampleRate();
    const std::int64_t startMs = in.AudioPosition();
    const AudioRead read = readAllAudio(in);
    EXPECT_NEAR(in.SamplesCount(), read.samples, blockSamples);
    EXPECT_NEAR(in.AudioLength(), read.endMs, blockMs);
    EXPECT_NEAR(read.firstMs, startMs, blockMs);
    return read;
}

std::vector<CorpusFile> filesWhere(bool CorpusFile::*asked) {
    std::vector<CorpusFile> files;
    for (const CorpusFile& f : kFiles)
        if (f.*asked) files.push_back(f);
    return files;
}

std::string fileName(const ::testing::TestParamInfo<CorpusFile>& info) {
    return info.param.name;
}

class CorpusAudio : public ::testing::TestWithParam<CorpusFile> {};

// The facts, the count, the length and the reads agree, and the track is as long as the sound
// that was put in, where it was put.
TEST_P(CorpusAudio, CountLengthAndReadsAgree) {
    const CorpusFile& f = GetParam();
    FfmpegVideoFile in;
    in.Open(test::corpusPath(f.name));
    ASSERT_TRUE(in.HasAudio());
    EXPECT_EQ(in.HasVideo(), f.hasVideo);
    EXPECT_EQ(in.SampleRate(), f.sampleRate);
    EXPECT_EQ(in.Channels(), f.channels);
    if (f.hasVideo) {
        EXPECT_NEAR(in.AudioPosition() - in.VideoPosition(), f.audioStartsMs, 30);
    }
    const AudioRead read = expectCountAndReadsAgree(in);
    EXPECT_NEAR(read.samples * 1000.0 / f.sampleRate, f.audioSeconds * 1000, 60);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusAudio, ::testing::ValuesIn(kFiles), fileName);

class CorpusFlashAndBeep : public ::testing::TestWithParam<CorpusFile> {};

// Read through the component, the flash and the beep are where they are in the file.
TEST_P(CorpusFlashAndBeep, AgreeWhenRead) {
    const CorpusFile& f = GetParam();
    FfmpegVideoFile video, audio;
    video.Open(test::corpusPath(f.name));
    audio.Open(test::corpusPath(f.name));
    const auto flash = firstFlashMs(video);
    const auto beep = firstBeepMs(audio);
    ASSERT_TRUE(flash && beep);
    EXPECT_NEAR(*beep - *flash, 0, 40);
}

// A seek just before a beep reads it where a straight read has it (the beeps are 2 s apart).
TEST_P(CorpusFlashAndBeep, SeekFindsTheBeepWhereAStraightReadDoes) {
    const CorpusFile& f = GetParam();
    FfmpegVideoFile straight, file;
    straight.Open(test::corpusPath(f.name));
    file.Open(test::corpusPath(f.name));
    const auto beep = firstBeepMs(straight);
    ASSERT_TRUE(beep);
    for (const std::int64_t after : {2000, 0}) {
        const auto position = static_cast<std::int32_t>(*beep + after - 50);
        SCOPED_TRACE(position);
        file.Seek(position);
        EXPECT_EQ(file.AudioPosition(), position);
        const auto found = firstBeepMs(file);
        ASSERT_TRUE(found);
        EXPECT_NEAR(*found, *beep + after, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFlashAndBeep,
                         ::testing::ValuesIn(filesWhere(&CorpusFile::flashAndBeep)), fileName);

class ClipAudio : public ::testing::TestWithParam<test::ClipInfo> {};

// The test clips too: every file's count, length and reads agree.
TEST_P(ClipAudio, CountLengthAndReadsAgree) {
    FfmpegVideoFile in;
    in.Open(test::clipPath(GetParam().clip));
    ASSERT_TRUE(in.HasAudio());
    expectCountAndReadsAgree(in);
}

std::vector<test::ClipInfo> clipsWithAudio() {
    std::vector<test::ClipInfo> clips;
    for (const test::ClipInfo& info : test::allClips())
        if (info.hasAudio) clips.push_back(info);
    return clips;
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipAudio, ::testing::ValuesIn(clipsWithAudio()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- converting ----

struct OutputKind {
    const char* name;
    int type;
    int mpegVersion;
    const char* extension;
};

const OutputKind kKinds[] = {
    {"avi", OutputAvi, 1, "avi"},
    {"mpeg1", OutputMpeg, 1, "mpg"},
    {"mpeg2", OutputMpeg, 2, "mpg"},
    {"wmv", OutputWmv, 1, "wmv"},
    {"realmedia", OutputRealMedia, 1, "rm"},
};

// Set up as the conversion run does ("As Source" size and rate, PCM audio in AVI), then the copy
// loop over the whole source.
std::string convert(const std::string& source, const OutputKind& kind, const std::string& name) {
    FfmpegVideoFile in;
    in.Open(source);
    const std::string path = test::tempPath(name + "_" + kind.name + "." + kind.extension);
    FfmpegVideoFile out;
    const int w = in.Width(), h = in.Height();
    switch (kind.type) {
        case OutputAvi:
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
        default:
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
    }
    out.Create(path, kind.type);
    const bool wmv = kind.type == OutputWmv;
    if (!wmv) {
        out.IncludeVideo(in.HasVideo());
        out.IncludeAudio(in.HasAudio());
    }
    const double length = std::max(in.VideoLength(), in.AudioLength());
    convert::copyStreams(in, out, {length, wmv, true, true}, {});
    out.Close();
    return path;
}

// What ffmpeg finds when it decodes a file to the end, on the file's own timeline.
struct Decoded {
    int exitCode = -1;
    std::string errors;                // what ffmpeg said at level "error"
    std::optional<double> firstFlash;  // presentation time of the first mostly white frame
    std::optional<double> firstBeep;   // where the first sound after silence starts
    std::optional<double> videoStart;  // presentation time of the first frame
    std::optional<double> videoEnd;    // end of the last frame decoded
    double audioSeconds = 0;           // decoded audio
    std::optional<double> audioStart;  // time of the first audio frame
    int frames = 0;
    double audioEnd() const { return audioStart.value_or(0) + audioSeconds; }
};

Decoded decode(const std::string& path) {
    Decoded d;
    // -copyts keeps the container's times, so the two streams are measured on one timeline.
    std::string output;
    d.exitCode = test::runCommand(
        "ffmpeg -nostdin -hide_banner -v info -copyts -i " + test::shellQuote(path) +
            " -map 0:v:0? -map 0:a:0? -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG "
            "-af silencedetect=n=-30dB:d=0.05,ashowinfo -f null - 2>&1",
        &output);
    std::istringstream lines(output);
    std::string line;
    double lastVideoPts = -1, framePts = 0;
    double videoStep = 0;
    std::int64_t audioSamples = 0;
    int audioRate = 0;
    while (std::getline(lines, line)) {
        if (line.find("[error]") != std::string::npos || line.find("Error") != std::string::npos)
            d.errors += line + "\n";
        auto number = [&](const std::string& key) -> std::optional<double> {
            const auto at = line.find(key);
            if (at == std::string::npos) return std::nullopt;
            try {
                return std::stod(line.substr(at + key.size()));
            } catch (...) {
                return std::nullopt;
            }
        };
        if (line.find("Parsed_metadata") != std::string::npos) {
            if (auto pts = number("pts_time:")) {
                framePts = *pts;
                if (lastVideoPts >= 0) videoStep = framePts - lastVideoPts;
                lastVideoPts = framePts;
                ++d.frames;
                if (!d.videoStart) d.videoStart = framePts;
                d.videoEnd = framePts + (videoStep > 0 ? videoStep : 0.04);
            }
            if (auto yavg = number("YAVG=")) {
                if (*yavg > 128 && !d.firstFlash) d.firstFlash = framePts;
            }
        }
        if (line.find("silence_end:") != std::string::npos && !d.firstBeep) {
            d.firstBeep = number("silence_end: ");
        }
        if (line.find("Parsed_ashowinfo") != std::string::npos) {
            if (auto n = number("nb_samples:")) audioSamples += static_cast<std::int64_t>(*n);
            if (auto r = number("rate:")) audioRate = static_cast<int>(*r);
            if (auto p = number("pts_time:"); p && !d.audioStart) d.audioStart = *p;
        }
    }
    if (audioRate > 0) d.audioSeconds = static_cast<double>(audioSamples) / audioRate;
    return d;
}

struct ConvertCase {
    CorpusFile file;
    OutputKind kind;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.file.name << " -> " << c.kind.name;
}

// Every output kind for each file whose row asks for it.
std::vector<ConvertCase> casesOf(bool CorpusFile::*asked) {
    std::vector<ConvertCase> cases;
    for (const CorpusFile& f : filesWhere(asked))
        for (const OutputKind& k : kKinds) cases.push_back({f, k});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ConvertCase>& info) {
    return std::string(info.param.file.name) + "_" + info.param.kind.name;
}

class CorpusSync : public ::testing::TestWithParam<ConvertCase> {};

// The flash and the beep agree within one frame in the output, as they do in the source.
TEST_P(CorpusSync, FlashAndBeepStayTogether) {
    const auto& [f, kind] = GetParam();
    const Decoded source = decode(test::corpusPath(f.name));
    ASSERT_TRUE(source.firstFlash && source.firstBeep);
    ASSERT_NEAR(*source.firstFlash, *source.firstBeep, 0.04);
    const Decoded out = decode(convert(test::corpusPath(f.name), kind, f.name));
    ASSERT_TRUE(out.firstFlash.has_value());
    ASSERT_TRUE(out.firstBeep.has_value());
    EXPECT_NEAR(*out.firstBeep - *out.firstFlash, 0, 0.04);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSync,
                         ::testing::ValuesIn(casesOf(&CorpusFile::flashAndBeep)), caseName);

class CorpusPlayback : public ::testing::TestWithParam<ConvertCase> {};

// The output decodes to the end without errors, with all of the sound where it was in the source
// and a picture until the sound ends.
TEST_P(CorpusPlayback, PlaysToTheEnd) {
    const auto& [f, kind] = GetParam();
    const Decoded out = decode(convert(test::corpusPath(f.name), kind, f.name));
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.errors, "");
    ASSERT_GE(out.frames, 1);
    EXPECT_NEAR(out.audioSeconds, f.audioSeconds + f.audioStartsMs / 1000, 0.1);
    EXPECT_NEAR(out.audioEnd() - *out.videoStart, f.audioSeconds + f.audioStartsMs / 1000, 0.1);
    // Audio codecs work in frames of up to 46 ms and some add one of their own at each end.
    EXPECT_NEAR(*out.videoEnd, out.audioEnd(), 0.15);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPlayback,
                         ::testing::ValuesIn(casesOf(&CorpusFile::everyKind)), caseName);

}  // namespace
}  // namespace fw::video
