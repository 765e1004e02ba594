// Every output kind and every audio compression, fed through the copy loop and read back with
// ffprobe: container, codecs, frame size and the lengths of both tracks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "convert/copy_loop.h"
#include "ffmpeg_video_file.h"
#include "output_codecs.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

// Chooses which SetAudio* call setUp makes for an AVI output. Other output kinds ignore it.
enum class Audio { Pcm, ALaw, ULaw, Mp3, Gsm, Adpcm };

// One output configuration and the facts ffprobe should report for it. index is 1-based into the
// codec or profile table, as allCases builds it. format serves both as the file extension and as
// the expected container name.
struct Case {
    std::string name;
    int outputType;
    int index = 1;  // AVI codec, WMV profile or RealMedia codec
    Audio audio = Audio::Pcm;
    int mpegVersion = 1;
    std::string format;  // as ffprobe names it
    std::string videoCodec;
    std::string audioCodec;
    int width = 320, height = 240;
};

// gtest uses this to print a parameter as its case name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Maps an encoder name to the codec name ffprobe reports where the two differ. Any other name is
// returned as is.
std::string probeName(const std::string& encoder) {
    if (encoder == "libx264") return "h264";
    if (encoder == "msmpeg4") return "msmpeg4v3";
    if (encoder == "libxvid") return "mpeg4";
    return encoder;
}

// Builds one AVI case per video codec with PCM audio, and one AVI case per other audio compression
// using the first AVI codec. It adds MPEG-1 and MPEG-2 cases, one case per WMV profile and one per
// RealMedia codec. findCase looks cases up by the names built here, such as "avi_audio_mp3" or
// "wmv_8".
std::vector<Case> allCases() {
    std::vector<Case> cases;
    const auto& avi = aviVideoCodecs();
    for (std::size_t i = 0; i < avi.size(); ++i) {
        cases.push_back({"avi_" + avi[i].encoder, OutputAvi, static_cast<int>(i) + 1, Audio::Pcm, 1,
                         "avi", probeName(avi[i].encoder), "pcm_s16le"});
    }
    // Each codec string is both the case-name suffix and the audio codec ffprobe is expected to
    // report.
    const std::pair<Audio, const char*> audio[] = {{Audio::ALaw, "pcm_alaw"},
                                                   {Audio::ULaw, "pcm_mulaw"},
                                                   {Audio::Mp3, "mp3"},
                                                   {Audio::Gsm, "gsm_ms"},
                                                   {Audio::Adpcm, "adpcm_ms"}};
    for (const auto& [kind, codec] : audio) {
        cases.push_back({std::string("avi_audio_") + codec, OutputAvi, 1, kind, 1, "avi",
                         probeName(avi[0].encoder), codec});
    }
    // MPEG cases expect mp2 audio and WMV cases wmav2, whatever the audio field says. setUp only
    // reads that field for AVI.
    cases.push_back({"mpeg1", OutputMpeg, 1, Audio::Pcm, 1, "mpeg", "mpeg1video", "mp2"});
    cases.push_back({"mpeg2", OutputMpeg, 1, Audio::Pcm, 2, "mpeg", "mpeg2video", "mp2"});
    const auto& wmv = wmvProfiles();
    for (std::size_t i = 0; i < wmv.size(); ++i) {
        cases.push_back({"wmv_" + std::to_string(i + 1), OutputWmv, static_cast<int>(i) + 1,
                         Audio::Pcm, 1, "asf", wmv[i].videoEncoder, "wmav2"});
    }
    const auto& rm = rmCodecs();
    for (std::size_t i = 0; i < rm.size(); ++i) {
        // RealMedia cases expect ac3 audio.
        cases.push_back({"rm_" + std::to_string(i + 1), OutputRealMedia, static_cast<int>(i) + 1,
                         Audio::Pcm, 1, "rm", rm[i].videoEncoder, "ac3"});
    }
    return cases;
}

// The encoder set-up as the conversion run makes it, then Create.
void setUp(VideoFile& in, VideoFile& out, const Case& c, const std::string& path) {
    const int w = c.width, h = c.height;
    // Each branch sets the kind's codec, profile or audio choice, then the audio and video formats
    // from the source's rate, channels and frame rate with the case's frame size. Create comes
    // last, after all settings.
    switch (c.outputType) {
        case OutputAvi:
            out.SetAVICodecIndex(c.index);
            switch (c.audio) {
                case Audio::Pcm:
                    out.SetAudioPCM(in.SampleRate(), in.Channels());
                    break;
                case Audio::ALaw:
                    out.SetAudioALaw(in.SampleRate(), in.Channels());
                    break;
                case Audio::ULaw:
                    out.SetAudioULaw(in.SampleRate(), in.Channels());
                    break;
                case Audio::Mp3:
                    out.SetAudioMP3(128, in.SampleRate(), in.Channels());
                    break;
                case Audio::Gsm:
                    out.SetAudioGSM(in.SampleRate());
                    break;
                case Audio::Adpcm:
                    out.SetAudioADPCM(in.SampleRate(), in.Channels());
                    break;
            }
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetAVIVideo(w, h, 25);
            break;
        case OutputMpeg:
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetMPEGVideo(c.mpegVersion, c.mpegVersion == 2 ? 2376 : 1150, w, h, 25);
            break;
        case OutputWmv:
            out.SetWMVProfileIndex(c.index);
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
        case OutputRealMedia:
            out.SetRMCodecIndex(c.index);
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
    }
    out.Create(path, c.outputType);
}

// Converts the whole source; returns the output's path.
std::string convert(VideoFile& in, const Case& c, int stopAfterSteps = -1) {
    // The file name comes from the case name, so each case writes its own file.
    const std::string path = test::tempPath(c.name + "." + c.format);
    FfmpegVideoFile out;
    setUp(in, out, c, path);
    // WMV outputs skip the IncludeVideo and IncludeAudio calls, and the same flag is passed on to
    // copyStreams.
    const bool wmv = c.outputType == OutputWmv;
    if (!wmv) {
        out.IncludeVideo(true);
        out.IncludeAudio(true);
    }
    // The copy runs to the end of whichever stream is longer, in milliseconds.
    const double length = std::max(in.VideoLength(), in.AudioLength());
    int steps = 0;
    convert::CopyHooks hooks;
    // Each doEvents call counts a step. With stopAfterSteps = 20, stopRequested turns true once 20
    // calls have been made. With the default of -1 it never does.
    hooks.doEvents = [&] { ++steps; };
    hooks.stopRequested = [&] { return stopAfterSteps >= 0 && steps >= stopAfterSteps; };
    convert::copyStreams(in, out, {length, wmv, true, true}, hooks);
    // The output is closed before anyone probes it.
    out.Close();
    return path;
}

// Each track as long as the source's (within 50 ms), and the two in step as they were there.
// `endGap` is how much later the video ends than the audio; by default the two start together.
void expectOutput(const std::string& path, const Case& c, double videoSeconds, double audioSeconds,
                  bool hasVideo = true, bool hasAudio = true,
                  std::optional<double> endGap = std::nullopt) {
    const auto facts = test::probeFile(path);
    // Stops this check when ffprobe fails, because the lines below dereference facts.
    ASSERT_TRUE(facts) << "ffprobe cannot read " << path;
    EXPECT_EQ(facts->formatName, c.format);
    ASSERT_EQ(facts->video().has_value(), hasVideo);
    ASSERT_EQ(facts->audio().has_value(), hasAudio);
    test::StreamSpan video, audio;
    if (hasVideo) {
        EXPECT_EQ(facts->video()->codecName, c.videoCodec);
        EXPECT_EQ(facts->video()->width, c.width);
        EXPECT_EQ(facts->video()->height, c.height);
        video = test::streamSpan(path, "v");
        EXPECT_NEAR(video.length(), videoSeconds, 0.05);
    }
    if (hasAudio) {
        EXPECT_EQ(facts->audio()->codecName, c.audioCodec);
        audio = test::streamSpan(path, "a");
        EXPECT_NEAR(audio.length(), audioSeconds, 0.05);
    }
    if (hasVideo && hasAudio) {
        // By default the end gap is the difference of the two lengths, which holds when both
        // tracks start together. For example, video 2.0 s and audio 1.5 s give 0.5 s.
        EXPECT_NEAR(video.end - audio.end, endGap.value_or(videoSeconds - audioSeconds), 0.05);
    }
}

// Rebuilds the whole case list on every call. An unknown name records a non-fatal failure and
// returns a default Case.
Case findCase(const std::string& name) {
    for (const Case& c : allCases()) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no case " << name;
    return {};
}

class OutputConvert : public ::testing::TestWithParam<Case> {};

TEST_P(OutputConvert, SyntheticSourceGivesBothTracksAtFullLength) {
    test::SyntheticSource in(176, 144, 25, 44100, 2, 2000);
    expectOutput(convert(in, GetParam()), GetParam(), 2.0, 2.0);
}

// Each case becomes its own test, named after the case.
INSTANTIATE_TEST_SUITE_P(EveryKind, OutputConvert, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return info.param.name; });

// Real clips opened with the input role: every output kind, every audio compression, sources
// without one of the streams and an odd frame size kept "as source".
TEST(OutputConvertClips, ClipsConvertToEveryKindWithTracksInStep) {
    using test::Clip;
    struct ClipCase {
        Clip clip;
        std::string output;
        bool hasVideo = true;
        bool hasAudio = true;
        bool asSource = false;
    } cases[] = {
        {Clip::AviMpeg4Mp3, "avi_mpeg4"},
        {Clip::AviMpeg4Mp3, "avi_audio_pcm_alaw"},
        {Clip::AviMpeg4Mp3, "avi_audio_pcm_mulaw"},
        {Clip::AviMpeg4Mp3, "avi_audio_mp3"},
        {Clip::AviMpeg4Pcm, "avi_audio_gsm_ms"},
        {Clip::AviMpeg4Pcm, "avi_audio_adpcm_ms"},
        {Clip::Mpeg2, "mpeg1"},
        {Clip::Mpeg1, "mpeg2"},
        {Clip::Wmv, "wmv_8"},
        {Clip::Mpeg1, "rm_5"},
        {Clip::Wmv, "rm_1"},
        {Clip::OddSize, "avi_cinepak", true, true, true},
        {Clip::AviVideoOnly, "avi_libx264", true, false},
        {Clip::AviVideoOnly, "wmv_1", true, false},
        {Clip::AudioOnly, "mpeg1", false, true},
        {Clip::AudioOnly, "avi_audio_mp3", false, true},
    };
    for (const ClipCase& cc : cases) {
        // A copy, because width and height may change below.
        Case c = findCase(cc.output);
        SCOPED_TRACE(std::string(test::clipInfo(cc.clip).name) + " -> " + c.name);
        FfmpegVideoFile in;
        in.Open(test::clipPath(cc.clip));
        if (cc.asSource) {
            // 174 x 98 made a multiple of four for Cinepak.
            c.width = 176;
            c.height = 100;
        }
        // Lengths are where each stream ends on the file's timeline; a stream may start a little
        // after the other, and the output fills its lead-in, so both tracks start together.
        const double origin = cc.hasVideo && cc.hasAudio
                                  ? std::min(in.VideoPosition(), in.AudioPosition())
                                  : (cc.hasVideo ? in.VideoPosition() : in.AudioPosition());
        const double videoSeconds = (in.VideoLength() - origin) / 1000.0;
        const double audioSeconds = (in.AudioLength() - origin) / 1000.0;
        // How much later the video ends than the audio on the source's timeline. For example, 2000
        // ms and 1960 ms give 0.04 s.
        const double endGap = (in.VideoLength() - in.AudioLength()) / 1000.0;
        Case run = c;
        if (cc.asSource) {
            run.width = in.Width();
            run.height = in.Height();
        }
        // Without video the conversion is given a 0 by 0 frame size.
        if (!cc.hasVideo) run.width = run.height = 0;
        // Adds the clip name so that two clips converted to the same case do not share an output
        // file.
        run.name = std::string(test::clipInfo(cc.clip).name) + "_" + c.name;
        // The expectations use c rather than run, so the odd-size case is checked against 176 by
        // 100.
        expectOutput(convert(in, run), c, videoSeconds, audioSeconds, cc.hasVideo, cc.hasAudio,
                     endGap);
    }
}

// Audio that starts half a second after the video keeps that distance in the output: the audio
// track gets the lead-in as silence and both tracks end together.
TEST(OutputConvertClips, AudioThatStartsLaterStaysInStep) {
    const std::string source = test::tempPath("late_audio_source.mpg");
    // The audio starts at 0.5 s and lasts 1.5 s, so both streams end at 2 s.
    ASSERT_EQ(test::runCommand(
                  "ffmpeg -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=2 "
                  "-itsoffset 0.5 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 "
                  "-c:v mpeg1video -c:a mp2 " +
                  test::shellQuote(source)),
              0);
    for (const char* kind : {"avi_mpeg4", "mpeg1", "wmv_8"}) {
        SCOPED_TRACE(kind);
        FfmpegVideoFile in;
        in.Open(source);
        Case c = findCase(kind);
        c.name = std::string("late_audio_") + kind;
        // The renamed copy only changes the output path. The expectations come from the unchanged
        // case, with an end gap of 0.
        expectOutput(convert(in, c), findCase(kind), 2.0, 2.0, true, true, 0.0);
    }
}

TEST(OutputConvertClips, WindowOfTheSourceAndAStoppedCopyGiveValidFiles) {
    for (const char* kind : {"avi_audio_mp3", "mpeg2", "wmv_6", "rm_4"}) {
        const Case c = findCase(kind);
        SCOPED_TRACE(c.name);
        {
            // From 500 ms to 1500 ms of the source.
            FfmpegVideoFile in;
            in.Open(test::clipPath(test::Clip::AviMpeg4Mp3));
            // After the seek the copy starts at 500 ms and is given 1500 ms as its end. Empty
            // hooks never stop it.
            in.Seek(500);
            const std::string path = test::tempPath("window_" + c.name + "." + c.format);
            FfmpegVideoFile out;
            setUp(in, out, c, path);
            convert::copyStreams(in, out, {1500, c.outputType == OutputWmv, true, true}, {});
            out.Close();
            // The frames that cover both ends of the window are in: 26 frames of 40 ms.
            expectOutput(path, c, 1.04, 1.04);
        }
        {
            // Stopped after 20 steps: what was written plays.
            FfmpegVideoFile in;
            in.Open(test::clipPath(test::Clip::AviMpeg4Mp3));
            Case stopped = c;
            stopped.name = "stopped_" + c.name;
            // With 20 steps the written file must already hold some frames: more than 3 and fewer
            // than 20 per the checks below.
            const std::string path = convert(in, stopped, 20);
            const auto facts = test::probeFile(path, true);
            ASSERT_TRUE(facts);
            ASSERT_TRUE(facts->video());
            EXPECT_GT(facts->video()->countedFrames, 3);
            EXPECT_LT(facts->video()->countedFrames, 20);
            ASSERT_TRUE(facts->audio());
        }
    }
}

}  // namespace
}  // namespace fw::video
