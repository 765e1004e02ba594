// The output role with hand-made frames and blocks: codec lists, set-up, errors, placement by time.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_file.h"

namespace fw::video {
namespace {

using test::streamSpan;
using test::syntheticFrame;
using test::tempPath;
using test::toneBlock;

// Runs the call and returns the number of the VideoError it raises, or 0 when it returns normally;
// every error it catches must also carry a non-empty description. Exceptions of any other type
// pass through and fail the test.
template <typename Call>
std::uint32_t errorOf(Call call) {
    try {
        call();
    } catch (const VideoError& e) {
        EXPECT_FALSE(e.description().empty());
        return e.number();
    }
    return 0;
}

// Each of the three lists is walked by its 1-based index, and each entry's name goes into a set.
// The list must then reject the first index outside it on each side with kErrorGeneric.
TEST(OutputCodecLists, NameEveryEntryAndRejectIndexesOutOfRange) {
    FfmpegVideoFile out;
    struct List {
        const char* what;
        std::function<std::int32_t()> count;
        std::function<void(std::int32_t)> select;
        std::function<std::string()> name;
        int atLeast;
        int atMost;
    } lists[] = {
        {"AVI", [&] { return out.AVICodecCount(); }, [&](int i) { out.SetAVICodecIndex(i); },
         [&] { return out.VideoCodecName(); }, 10, 100},
        {"WMV", [&] { return out.WMVProfileCount(); }, [&](int i) { out.SetWMVProfileIndex(i); },
         [&] { return out.WMVProfileName(); }, 6, 10},
        {"RM", [&] { return out.RMCodecCount(); }, [&](int i) { out.SetRMCodecIndex(i); },
         [&] { return out.RMCodecName(); }, 2, 100},
    };
    for (auto& list : lists) {
        SCOPED_TRACE(list.what);
        const int count = list.count();
        EXPECT_GE(count, list.atLeast);
        EXPECT_LE(count, list.atMost);
        std::set<std::string> names;
        for (int i = 1; i <= count; ++i) {
            list.select(i);
            names.insert(list.name());
        }
        // A set keeps one copy of a repeated name, so a size equal to the count means no two
        // indexes gave the same name.
        EXPECT_EQ(static_cast<int>(names.size()), count);  // distinct and non-empty
        EXPECT_EQ(names.count(""), 0u);
        // Indexes start at 1, so 0 is the first one out of range below and count + 1 the first
        // above.
        EXPECT_EQ(errorOf([&] { list.select(0); }), kErrorGeneric);
        EXPECT_EQ(errorOf([&] { list.select(count + 1); }), kErrorGeneric);
        list.select(1);  // a rejected index leaves the selection alone
    }
    // Each list was set back to 1 after its rejected indexes. RM is then moved to 2 to show that
    // the getter follows the setter past the first entry.
    EXPECT_EQ(out.AVICodecIndex(), 1);
    EXPECT_EQ(out.WMVProfileIndex(), 1);
    out.SetRMCodecIndex(2);
    EXPECT_EQ(out.RMCodecIndex(), 2);
}

// Selects the AVI codecs in turn and returns the first whose name begins with `prefix` (rfind at
// position 0 is a prefix test); that codec is left selected. With no match it records a failure
// but returns 1, so the rest of the test still runs.
int aviCodecNamed(VideoFile& out, const std::string& prefix) {
    for (int i = 1; i <= out.AVICodecCount(); ++i) {
        out.SetAVICodecIndex(i);
        if (out.VideoCodecName().rfind(prefix, 0) == 0) return i;
    }
    ADD_FAILURE() << "no AVI codec named " << prefix;
    return 1;
}

TEST(OutputCreate, RaisesCannotCreateForPathsThatCannotBeWritten) {
    // The three paths are a file inside a folder that does not exist, an existing folder, and an
    // empty path. Each must fail Create, and the object must then refuse writes as not open.
    const std::string missing = tempPath("no such folder") + "/out.avi";
    const std::string folder = test::tempFolder();
    for (const std::string& path : {missing, folder, std::string()}) {
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.SetAVIVideo(160, 120, 25);
        EXPECT_EQ(errorOf([&] { out.Create(path, OutputAvi); }), kErrorCannotCreate) << path;
        EXPECT_EQ(errorOf([&] { out.WriteVideoFrame(syntheticFrame(160, 120, 0)); }),
                  kErrorNotOpen);
        out.Close();  // harmless after a failed Create
    }
    FfmpegVideoFile out;
    // 7 is not one of the output types, so Create refuses it before writing anything.
    EXPECT_EQ(errorOf([&] { out.Create(tempPath("bad_type.avi"), 7); }), kErrorCannotCreate);
    // The failed Create with the missing folder made nothing at that path.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(OutputWrite, AFullDiskIsReportedNotHidden) {
    // /dev/full opens but refuses every write for lack of space. The failure may surface on any
    // write or only on Close; errorOf stops at whichever raises first, and the number must be
    // kErrorEncode in every case.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    FfmpegVideoFile out;
    out.SetAudioFormat(44100, 2);
    out.SetVideoFormat(160, 120, 25);
    out.Create("/dev/full", OutputAvi);
    const std::uint32_t error = errorOf([&] {
        for (int i = 0; i < 50; ++i) {
            out.WriteVideoFrame(syntheticFrame(160, 120, i * 40, i));
            out.WriteAudio(toneBlock(44100, 2, i * 40, 40));
        }
        out.Close();
    });
    EXPECT_EQ(error, kErrorEncode);
    out.Close();  // closing again after the failure is harmless
}

// Only buffers in the exact layout that syntheticFrame and toneBlock build are taken.
TEST(OutputWrite, RejectsBuffersTheComponentDidNotMake) {
    const std::string path = tempPath("foreign.avi");
    FfmpegVideoFile out;
    out.SetAudioFormat(44100, 2);
    out.SetVideoFormat(160, 120, 25);
    out.Create(path, OutputAvi);
    Bytes frame = syntheticFrame(160, 120, 0);
    Bytes block = toneBlock(44100, 2, 0, 100);
    Bytes cut(frame.begin(), frame.end() - 1);
    Bytes longer = block;
    longer.push_back(0);
    // Rejected as video: no bytes, three stray bytes, an audio block, and a frame one byte short.
    const Bytes foreign[] = {Bytes{}, Bytes{1, 2, 3}, block, cut};
    for (const Bytes& bytes : foreign) {
        EXPECT_EQ(errorOf([&] { out.WriteVideoFrame(bytes); }), kErrorBadBuffer);
    }
    // Rejected as audio: no bytes, 40 zero bytes, a video frame, and a block one byte too long.
    const Bytes foreignAudio[] = {Bytes{}, Bytes(40, 0), frame, longer};
    for (const Bytes& bytes : foreignAudio) {
        EXPECT_EQ(errorOf([&] { out.WriteAudio(bytes); }), kErrorBadBuffer);
    }
    out.WriteVideoFrame(frame);  // the file still takes good buffers
    out.WriteAudio(block);
    out.Close();
    // A single video packet shows that none of the rejected buffers reached the file.
    EXPECT_EQ(streamSpan(path, "v").packets, 1);
}

// Writes `seconds` of frames at `inRate` and matching audio into an AVI of the selected codec.
void writeClip(VideoFile& out, const std::string& path, double inRate, double seconds,
               double outRate = 25) {
    out.SetAudioFormat(44100, 2);
    out.SetVideoFormat(160, 120, inRate);
    out.SetAudioPCM(44100, 2);
    out.SetAVIVideo(160, 120, outRate);
    out.Create(path, OutputAvi);
    // Adding 0.5 rounds to the nearest frame; 2 s at 30 fps gives 60 frames.
    const int frames = static_cast<int>(seconds * inRate + 0.5);
    for (int i = 0; i < frames; ++i) {
        // Positions are cut to whole milliseconds: at 30 fps, frame 1 sits at 33 ms.
        const auto t = static_cast<std::int64_t>(i * 1000 / inRate);
        out.WriteVideoFrame(syntheticFrame(160, 120, t, (i * 7) % 256));
    }
    // Audio goes in as 100 ms blocks from 0 up to just under `seconds`, so 2 s gives 20 blocks.
    for (int t = 0; t < seconds * 1000; t += 100) out.WriteAudio(toneBlock(44100, 2, t, 100));
    out.Close();
}

// Two seconds go in at each input rate. The output must hold outRate × 2 frames: 10 fps in is
// repeated up to 50, 50 fps in is thinned to 50, and 30 fps to 23.976 gives 47.95, so 48. One
// packet either way is allowed.
TEST(OutputTiming, FramesAreDroppedOrRepeatedToTheOutputRate) {
    struct Case {
        double inRate, outRate;
        int frames;
    } cases[] = {{10, 25, 50}, {50, 25, 50}, {25, 25, 50}, {30, 23.976, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inRate) + " -> " + std::to_string(c.outRate));
        const std::string path = tempPath("rate.avi");
        FfmpegVideoFile out;
        writeClip(out, path, c.inRate, 2.0, c.outRate);
        const test::StreamSpan video = streamSpan(path, "v");
        const test::StreamSpan audio = streamSpan(path, "a");
        EXPECT_NEAR(video.packets, c.frames, 1);
        EXPECT_NEAR(video.length(), 2.0, 0.05);
        EXPECT_NEAR(audio.length(), 2.0, 0.05);
    }
}

// The blocks cover 0–500 ms, 1000–1500 ms and 1200–1700 ms. Silence fills 500–1000 ms and the
// repeated 1200–1500 ms is dropped, so the track runs 0 to 1.7 s.
TEST(OutputTiming, AudioGapsAreFilledAndOverlapsDropped) {
    const std::string path = tempPath("gaps.avi");
    FfmpegVideoFile out;
    out.SetAudioFormat(22050, 1);
    // A size and rate of 0 declare a source without video, so the file must have no video stream.
    out.SetVideoFormat(0, 0, 0);  // no video in the source
    out.SetAudioPCM(22050, 1);
    out.Create(path, OutputAvi);
    out.WriteAudio(toneBlock(22050, 1, 0, 500));
    out.WriteAudio(toneBlock(22050, 1, 1000, 500));  // a gap of 500 ms
    out.WriteAudio(toneBlock(22050, 1, 1200, 500));  // overlaps the last 300 ms
    out.Close();
    const auto facts = test::probeFile(path);
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->video());
    EXPECT_NEAR(streamSpan(path, "a").length(), 1.7, 0.03);
}

// Whichever stream is late gets nothing for its first 500 ms, while the other is written every 40
// ms. Both tracks must still span the full 2 s.
TEST(OutputTiming, AStreamThatStartsLateIsPaddedFromTheStart) {
    // One stream starts 500 ms after the other: both tracks still start together, the audio
    // with silence, the video with its first picture.
    for (const bool audioLate : {true, false}) {
        SCOPED_TRACE(audioLate ? "audio late" : "video late");
        const std::string path = tempPath("late.avi");
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.SetAVIVideo(160, 120, 25);
        out.Create(path, OutputAvi);
        for (int t = 0; t < 2000; t += 40) {
            // With the video late, the first 500 ms carry audio only.
            if (!audioLate && t < 500) {
                out.WriteAudio(toneBlock(44100, 2, t, 40));
                continue;
            }
            out.WriteVideoFrame(syntheticFrame(160, 120, t));
            if (!audioLate || t >= 500) out.WriteAudio(toneBlock(44100, 2, t, 40));
        }
        out.Close();
        EXPECT_NEAR(streamSpan(path, "v").length(), 2.0, 0.05);
        EXPECT_NEAR(streamSpan(path, "a").length(), 2.0, 0.05);
    }
}

// Writes to both streams go in every time, even where the source has no stream of that kind or it
// was left out. The file must hold only the streams that were both present and included. A sample
// rate or width of 0 also zeroes the channel count or height.
TEST(OutputStreams, LeftOutStreamsAreNotInTheFile) {
    struct Case {
        const char* name;
        int sampleRate, width;
        bool includeVideo, includeAudio, beforeCreate;
        bool hasVideo, hasAudio;
    } cases[] = {
        {"both", 44100, 160, true, true, false, true, true},
        {"video left out", 44100, 160, false, true, false, false, true},
        {"audio left out", 44100, 160, true, false, false, true, false},
        {"audio left out before Create", 44100, 160, true, false, true, true, false},
        {"source without audio", 0, 160, true, true, false, true, false},
        {"source without video", 44100, 0, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempPath("streams.avi");
        FfmpegVideoFile out;
        out.SetAudioFormat(c.sampleRate, c.sampleRate ? 2 : 0);
        out.SetVideoFormat(c.width, c.width ? 120 : 0, 25);
        out.SetAVIVideo(c.width, c.width ? 120 : 0, 25);
        // IncludeAudio must take effect whether it comes before or after Create; IncludeVideo is
        // only tried after it.
        if (c.beforeCreate) out.IncludeAudio(c.includeAudio);
        out.Create(path, OutputAvi);
        out.IncludeVideo(c.includeVideo);
        if (!c.beforeCreate) out.IncludeAudio(c.includeAudio);
        for (int i = 0; i < 10; ++i) {
            out.WriteVideoFrame(syntheticFrame(160, 120, i * 40));
            out.WriteAudio(toneBlock(44100, 2, i * 40, 40));
        }
        out.Close();
        const auto facts = test::probeFile(path);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->video().has_value(), c.hasVideo);
        EXPECT_EQ(facts->audio().has_value(), c.hasAudio);
    }
}

TEST(OutputStreams, AStreamLeftOutOfOneFileIsBackInTheNext) {
    // Windows Media outputs are not told which streams to include; an earlier AVI file that left
    // the audio out must not take it from them.
    FfmpegVideoFile out;
    const std::string avi = tempPath("first.avi");
    const std::string wmv = tempPath("second.wmv");
    // The same object makes an AVI, with the audio left out after Create, and then a WMV, without
    // touching IncludeAudio in between.
    for (const auto& [path, type] : {std::pair{avi, OutputAvi}, std::pair{wmv, OutputWmv}}) {
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.SetAVIVideo(160, 120, 25);
        out.Create(path, type);
        if (type == OutputAvi) out.IncludeAudio(false);
        for (int i = 0; i < 5; ++i) {
            out.WriteVideoFrame(syntheticFrame(160, 120, i * 40));
            out.WriteAudio(toneBlock(44100, 2, i * 40, 40));
        }
        out.Close();
    }
    EXPECT_FALSE(test::probeFile(avi)->audio());
    EXPECT_TRUE(test::probeFile(wmv)->audio());
}

// The WMV is closed with no frames written and must still probe as ASF. The MPEG object goes out
// of scope without Close, and the frame count must still come to all 25.
TEST(OutputClose, EmptyAndDestroyedOutputsAreValidFiles) {
    const std::string empty = tempPath("empty.wmv");
    const std::string destroyed = tempPath("destroyed.mpg");
    {
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.Create(empty, OutputWmv);
        out.Close();
        out.Close();  // a second Close is harmless
    }
    {
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(160, 120, 25);
        out.SetMPEGVideo(1, 1150, 160, 120, 25);
        out.Create(destroyed, OutputMpeg);
        for (int i = 0; i < 25; ++i) out.WriteVideoFrame(syntheticFrame(160, 120, i * 40));
    }  // destroying the object closes the file
    const auto emptyFacts = test::probeFile(empty);
    ASSERT_TRUE(emptyFacts);
    EXPECT_EQ(emptyFacts->formatName, "asf");
    const auto destroyedFacts = test::probeFile(destroyed, true);
    ASSERT_TRUE(destroyedFacts && destroyedFacts->video());
    EXPECT_EQ(destroyedFacts->video()->countedFrames, 25);
}

// The version picks MPEG-1 or MPEG-2 video, and the requested rate becomes a rate the standard
// allows. The cases expect 23.97 to become 24000/1001, 27 to become 25/1, and 15 to be raised to
// 24000/1001 under version 1.
TEST(OutputMpeg, VersionChoosesStreamKindAndRatesBecomeLegal) {
    struct Case {
        int version;
        double rate;
        const char* codec;
        const char* legalRate;
    } cases[] = {
        {1, 25, "mpeg1video", "25/1"},          {1, 23.97, "mpeg1video", "24000/1001"},
        {2, 29.97, "mpeg2video", "30000/1001"}, {2, 27, "mpeg2video", "25/1"},
        {1, 15, "mpeg1video", "24000/1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " at " + std::to_string(c.rate));
        const std::string path = tempPath("version.mpg");
        FfmpegVideoFile out;
        out.SetAudioFormat(44100, 2);
        out.SetVideoFormat(175, 120, c.rate);  // an odd width is made even
        out.SetMPEGVideo(c.version, 1150, 175, 120, c.rate);
        out.Create(path, OutputMpeg);
        for (int i = 0; i < 10; ++i) {
            // Frames are built at 176 wide, the even width the output uses instead of the 175
            // requested.
            out.WriteVideoFrame(syntheticFrame(176, 120, i * 40));
            out.WriteAudio(toneBlock(44100, 2, i * 40, 40));
        }
        out.Close();
        const auto facts = test::probeFile(path);
        ASSERT_TRUE(facts);
        ASSERT_TRUE(facts->video());
        EXPECT_EQ(facts->video()->codecName, c.codec);
        EXPECT_EQ(facts->video()->width, 176);
        EXPECT_EQ(test::videoFrameRate(path), c.legalRate);
        ASSERT_TRUE(facts->audio());
        EXPECT_EQ(facts->audio()->codecName, "mp2");
        // The pack header tells an MPEG-2 program stream from an MPEG-1 system stream.
        const auto start = test::fileStart(path, 5);
        ASSERT_EQ(start.size(), 5u);
        // The file must open with a pack start code, whose fourth byte is 0xBA. The top two bits
        // of the next byte are 01 in MPEG-2, while the top four are 0010 in MPEG-1.
        EXPECT_EQ(start[3], 0xBA);
        EXPECT_EQ(start[4] >> 6 == 1, c.version == 2);
        EXPECT_EQ(start[4] >> 4 == 2, c.version == 1);
    }
}

// The dialog hook counts its calls and copies what it is shown. On the second call it changes a
// field but returns false, so that change must not stick. Every other call asks for quality 100
// with no bit rate and a key frame every 5, and returns true.
TEST(OutputCodecSettings, DialogChangesTheEncoderAndCodecsWithoutSettingsRaise) {
    int shown = 0;
    CodecSettings seen;
    VideoFile::SetCodecSettingsDialog([&](CodecSettings& s) {
        ++shown;
        seen = s;
        if (shown == 2) {
            s.keyFrameInterval = 99;
            return false;  // cancelled: nothing changes
        }
        s.useBitRate = false;
        s.quality = 100;
        s.keyFrameInterval = 5;
        return true;
    });
    FfmpegVideoFile out;
    out.SetAVICodecIndex(aviCodecNamed(out, "MPEG-4"));
    // Selecting a codec does not open the dialog, so nothing has been seen yet.
    EXPECT_EQ(seen.codecName, "");
    out.ConfigureAVICodec();
    EXPECT_TRUE(seen.hasQuality && seen.hasBitRate && seen.hasKeyFrameInterval);
    EXPECT_EQ(seen.codecName, out.VideoCodecName());
    // The second dialog must be shown the settings the first one chose, and its own cancelled
    // change must not carry over.
    out.ConfigureAVICodec();
    EXPECT_EQ(seen.keyFrameInterval, 5);  // what the first dialog chose
    EXPECT_EQ(seen.quality, 100);

    const std::string best = tempPath("best.avi");
    writeClip(out, best, 25, 1.0);
    // 25 frames with a key frame every 5 gives key frames at 0, 5, 10, 15 and 20.
    EXPECT_EQ(streamSpan(best, "v").keyFrames, 5);  // 25 frames, a key frame every 5

    FfmpegVideoFile plain;
    plain.SetAVICodecIndex(aviCodecNamed(plain, "MPEG-4"));
    const std::string usual = tempPath("usual.avi");
    writeClip(plain, usual, 25, 1.0);
    // The same clip at the quality chosen in the dialog must come out larger than with the codec's
    // default settings.
    EXPECT_GT(std::filesystem::file_size(best), std::filesystem::file_size(usual));

    // Codecs without settings must raise kErrorNoSettings before the dialog opens, so the call
    // count stays the same.
    const int before = shown;
    for (const char* name : {"Huffyuv", "Uncompressed"}) {
        out.SetAVICodecIndex(aviCodecNamed(out, name));
        EXPECT_EQ(errorOf([&] { out.ConfigureAVICodec(); }), kErrorNoSettings);
    }
    EXPECT_EQ(shown, before);
    // The dialog hook is shared by all objects, so it is cleared to keep it out of later tests.
    VideoFile::SetCodecSettingsDialog(nullptr);
}

}  // namespace
}  // namespace fw::video
