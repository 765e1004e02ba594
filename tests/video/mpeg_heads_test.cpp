// MPEG sources as real files start: a program stream as written, cut out of a longer recording,
// with junk or zeros in front, bare video streams, transport streams (cut mid-packet too), DVD
// files. Each one that the component can read must pass the main window's probe as MPEG: the
// format tests must not refuse what IsSupportedFile accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "app/program.h"
#include "tests/support/scripted_platform.h"
#include "tests/video/clips.h"
#include "video/video_component.h"

namespace fw::test {
namespace {

const std::string kPicture = "-f lavfi -i testsrc2=size=176x144:rate=25:duration=2";
const std::string kTone = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -ac 2";

// A file the ffmpeg tool writes with these arguments, in the run's folder.
std::string Encoded(const std::string& name, const std::string& arguments) {
    const std::string path = tempPath(name);
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments +
                                " " + shellQuote(path) + " 2>&1";
    std::string output;
    EXPECT_EQ(runCommand(command, &output), 0) << output;
    return path;
}

// `prefix`, then `source` without its first `cut` bytes.
std::string Patched(const std::string& name, const std::string& source, std::size_t cut,
                    const std::string& prefix) {
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << prefix << bytes.substr(std::min(cut, bytes.size()));
    return path;
}

struct Head {
    const char* name;
    std::string (*make)();
};

std::string TransportStream() {
    return Encoded("head.ts",
                   kPicture + " " + kTone + " -c:v mpeg2video -b:v 800k -c:a mp2 -f mpegts");
}

const Head kHeads[] = {
    {"mpeg-1 system stream", [] { return clipPath(Clip::Mpeg1); }},
    {"mpeg-2 program stream with b-frames", [] { return clipPath(Clip::Mpeg2); }},
    {"audio-only program stream", [] { return clipPath(Clip::AudioOnly); }},
    {"mpeg-1 cut mid-pack", [] { return probeFilePath(ProbeFile::Mpeg1CutMidPack); }},
    {"mpeg-2 cut mid-pack", [] { return probeFilePath(ProbeFile::Mpeg2CutMidPack); }},
    {"text before the first pack", [] { return probeFilePath(ProbeFile::Mpeg1AfterJunk); }},
    {"zeros before the first pack", [] { return probeFilePath(ProbeFile::Mpeg2AfterZeros); }},
    {"70 KB of text before the first pack",
     [] { return probeFilePath(ProbeFile::Mpeg1PastScanWindow); }},
    {"300 KB of zeros before the first pack",
     [] { return Patched("zeros300k.mpg", clipPath(Clip::Mpeg1), 0, std::string(300000, '\0')); }},
    {"padding packet before the first pack",
     [] {
         std::string padding("\x00\x00\x01\xBE\x07\xF8", 6);  // 2040 bytes of padding follow
         padding.append(2040, '\xFF');
         return Patched("padded.mpg", clipPath(Clip::Mpeg2), 0, padding);
     }},
    {"mpeg-2 cut deep inside",
     [] {
         return Patched(
             "mpeg2_deep.mpg",
             Encoded("long.mpg", "-f lavfi -i testsrc2=size=352x288:rate=25:duration=6 " + kTone +
                                     " -c:v mpeg2video -b:v 1500k -c:a mp2 -f vob"),
             700001, "");
     }},
    {"mpeg-1 video elementary stream",
     [] { return Encoded("head.m1v", kPicture + " -c:v mpeg1video -b:v 600k -f mpeg1video"); }},
    {"mpeg-2 video elementary stream",
     [] { return Encoded("head.m2v", kPicture + " -c:v mpeg2video -b:v 800k -f mpeg2video"); }},
    {"transport stream", TransportStream},
    {"transport stream cut mid-packet",
     [] { return Patched("ts_cut.mpg", TransportStream(), 1000, ""); }},
    {"timecoded transport stream",
     [] {
         return Encoded("head.m2ts", kPicture +
                                         " -c:v mpeg2video -b:v 800k -mpegts_m2ts_mode 1 "
                                         "-f mpegts");
     }},
    {"dvd file with ac-3 audio",
     [] {
         return Encoded("head.vob",
                        kPicture + " " + kTone + " -c:v mpeg2video -b:v 800k -c:a ac3 -f vob");
     }},
};

TEST(MpegHeads, EveryReadableMpegHeadPassesTheProbeAsMpeg) {
    ScriptedPlatform platform;
    app::Program program(platform, [] { return video::NewVideoFile(); });
    ASSERT_TRUE(program.frmMain().load());
    auto& m = program.frmMain();
    for (const Head& head : kHeads) {
        SCOPED_TRACE(head.name);
        const std::string path = head.make();
        ASSERT_TRUE(m.VideoFileIn->IsSupportedFile(path)) << "the component cannot read it";
        EXPECT_FALSE(m.VideoFileIn->TestFormat1(path));
        EXPECT_TRUE(m.VideoFileIn->TestFormat2(path));
        EXPECT_FALSE(m.VideoFileIn->TestFormat3(path));
        platform.messages.clear();
        m.OpenSourceFile(path);
        EXPECT_EQ(m.InputFileType, 1);
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_GT(m.SourceDuration, 0);
        m.VideoFileIn->Close();
    }
    m.closeRequested();
}

// The other families keep their answers, whatever MPEG video they carry, and a file that is no
// video at all is refused with the one message, also when its name says MPEG.
TEST(MpegHeads, OtherFilesKeepTheirFamilyOrAreRefused) {
    struct Row {
        const char* name;
        std::string (*make)();
        int type;
    };
    const Row rows[] = {
        {"avi", [] { return clipPath(Clip::AviMpeg4Mp3); }, 0},
        {"avi with mpeg-1 video", [] { return probeFilePath(ProbeFile::AviMpeg1); }, 0},
        {"asf", [] { return clipPath(Clip::Wmv); }, 2},
        {"asf with mpeg-1 video", [] { return probeFilePath(ProbeFile::AsfMpeg1); }, 2},
        {"text named .mpg",
         [] {
             const std::string path = tempPath("notes.mpg");
             std::ofstream(path) << "not a video\n";
             return path;
         },
         -1},
    };
    ScriptedPlatform platform;
    app::Program program(platform, [] { return video::NewVideoFile(); });
    ASSERT_TRUE(program.frmMain().load());
    auto& m = program.frmMain();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform.messages.clear();
        m.OpenSourceFile(row.make());
        EXPECT_EQ(m.InputFileType, row.type);
        EXPECT_EQ(platform.messages.size(), row.type == -1 ? 1u : 0u);
        m.VideoFileIn->Close();
    }
    m.closeRequested();
}

}  // namespace
}  // namespace fw::test
