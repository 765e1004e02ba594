// Whole conversion runs through the main window over the component's real video files: small
// clips converted into every output kind, the outputs checked with ffprobe.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "tests/support/scripted_platform.h"
#include "tests/video/clips.h"
#include "tests/video/output_support.h"
#include "video/video_component.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// The output kinds a run can pick; Choose turns each one into main-window settings.
enum class Kind { AviPcm, AviMp3, Mpeg1, Mpeg2, Wmv, RealMedia };

struct RunCase {
    const char* name;
    Clip clip;
    Kind kind;
    int startPos = 0;
    // startPos and stopPos are percentages of the source's length; 0 to 100 converts the whole
    // clip.
    int stopPos = 100;
};

// Asks about the first stream of the given type. It gives "" when there is no such stream or
// ffprobe prints nothing; with no comma or newline, the whole output is returned.
std::string Probe(const std::string& path, const std::string& stream, const std::string& entry) {
    std::string output;
    runCommand("ffprobe -v error -select_streams " + stream + ":0 -show_entries stream=" + entry +
                   " -of csv=p=0 " + shellQuote(path),
               &output);
    // The first value of the first line: some containers add empty fields after it.
    return output.substr(0, output.find_first_of(",\r\n"));
}

// Sets only the controls each kind needs. The bitrate list index chosen here is the bit rate the
// test later expects in the output's audio.
void Choose(app::FrmMain& m, Kind kind) {
    switch (kind) {
        case Kind::AviPcm:
            m.optToAvi.setChecked(true);
            break;
        case Kind::AviMp3:
            m.optToAvi.setChecked(true);
            m.optMP3.setChecked(true);
            break;
        case Kind::Mpeg1:
            m.optToMpeg.setChecked(true);
            m.cmbAudioBitrateMPEG.setListIndex(5);  // "96"
            break;
        case Kind::Mpeg2:
            m.optToMpeg.setChecked(true);
            m.rbMPEG2.setChecked(true);
            m.cmbAudioBitrateMPEG.setListIndex(10);  // "224"
            break;
        case Kind::Wmv:
            m.optToWMV.setChecked(true);
            break;
        case Kind::RealMedia:
            m.optToRealMedia.setChecked(true);
            break;
    }
}

// gtest uses this to print a parameter, so failure messages name the case instead of dumping its
// bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class ComponentRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ComponentRun, TheOutputHoldsTheSourceWindowInBothTracks) {
    const RunCase& c = GetParam();
    const ClipInfo& info = clipInfo(c.clip);
    const std::string source = clipPath(c.clip);
    const std::string folder = tempPath(std::string("run-") + c.name);
    fs::remove_all(folder);

    ScriptedPlatform platform;
    // The factory hands the program the component's real video files for every source it opens.
    app::Program program(platform, [] { return video::NewVideoFile(); });
    ASSERT_TRUE(program.frmMain().Form_Load());
    app::FrmMain& m = program.frmMain();
    m.txtOutPath.setText(folder);
    program.settings.ResIndex = 15;  // As Source
    program.settings.StartPos = c.startPos;
    program.settings.StopPos = c.stopPos;
    program.settings.ConvertVideo = program.settings.ConvertAudio = true;
    Choose(m, c.kind);
    m.lstFiles.addItem(source);
    m.lstFiles.setSelected(0, true);
    m.cmdConvert_Click();

    // Any message the platform showed fails the run, since a good conversion shows none.
    for (const auto& message : platform.messages) ADD_FAILURE() << message.text;
    ASSERT_EQ(m.lstFiles.itemState(0), ui::ItemState::Converted) << m.lstFiles.itemTip(0);
    const std::string output = m.ListOut.items().at(0);
    ASSERT_TRUE(fs::exists(output)) << output;
    // SourceDuration is in milliseconds: a 2000 ms source cut from 25 to 75 gives 2000 × 50 / 100
    // / 1000 = 1.0 s.
    const double window = m.SourceDuration * (c.stopPos - c.startPos) / 100.0 / 1000.0;
    if (info.hasVideo) {
        const StreamSpan video = streamSpan(output, "v");
        EXPECT_NEAR(video.length(), window, 0.1) << "video of " << output;
    } else {
        // A source with no picture must give an output whose video stream Probe cannot find.
        EXPECT_EQ(Probe(output, "v", "codec_name"), "") << "no picture in " << output;
    }
    if (info.hasAudio) {
        const StreamSpan audio = streamSpan(output, "a");
        EXPECT_NEAR(audio.length(), window, 0.1) << "audio of " << output;
    }
    if (c.kind == Kind::Mpeg2 && info.hasVideo) {
        EXPECT_EQ(Probe(output, "v", "codec_name"), "mpeg2video");
    }
    if (c.kind == Kind::Mpeg1 && info.hasVideo) {
        EXPECT_EQ(Probe(output, "v", "codec_name"), "mpeg1video");
    }
    if ((c.kind == Kind::Mpeg1 || c.kind == Kind::Mpeg2) && info.hasAudio) {
        EXPECT_EQ(Probe(output, "a", "codec_name"), "mp2");
        // The expected bit rate follows the list index Choose set: "224" for MPEG-2 and "96" for
        // MPEG-1.
        EXPECT_EQ(Probe(output, "a", "bit_rate"), c.kind == Kind::Mpeg2 ? "224000" : "96000");
    }
    // Panel 3 holds the run's summary once the list is done.
    EXPECT_EQ(m.StatusBar1.panels().at(3),
              "Conversion Completed... 1 converted, 0 skipped, 0 failed");
    m.closeRequested();
}

// The lambda names each instance after RunCase::name, so case names read like
// "Outputs/ComponentRun.TheOutputHoldsTheSourceWindowInBothTracks/AviWindow".
INSTANTIATE_TEST_SUITE_P(Outputs, ComponentRun,
                         ::testing::Values(RunCase{"AviPcm", Clip::AviMpeg4Mp3, Kind::AviPcm},
                                           RunCase{"AviMp3", Clip::Wmv, Kind::AviMp3},
                                           RunCase{"Mpeg1", Clip::AviMpeg4Mp3, Kind::Mpeg1},
                                           RunCase{"Mpeg2", Clip::AviMpeg4Pcm, Kind::Mpeg2},
                                           RunCase{"Wmv", Clip::Mpeg1, Kind::Wmv},
                                           RunCase{"RealMedia", Clip::AviMpeg4Mp3, Kind::RealMedia},
                                           RunCase{"AviWindow", Clip::AviMpeg4Mp3, Kind::AviPcm, 25,
                                                   75},
                                           RunCase{"Mpeg2Window", Clip::Mpeg2, Kind::Mpeg2, 10, 60},
                                           RunCase{"AudioOnlyToAvi", Clip::AudioOnly, Kind::AviPcm},
                                           RunCase{"AudioOnlyToMpeg", Clip::AudioOnly, Kind::Mpeg1},
                                           RunCase{"AudioOnlyToWmv", Clip::AudioOnly, Kind::Wmv}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
