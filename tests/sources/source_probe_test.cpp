// Probing a source before it is converted: how the component's answers combine, what is recorded
// of the source, the parsing progress on the progress bar and the one message for every refusal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

const char* const kRefused = "Specified file is not a video file or format is not supported !";

class SourceProbe : public ProgramTest {
  protected:
    void SetUp() override {
        Start();
        in().facts.videoLength = 12000;
        in().facts.audioLength = 11500;
        in().facts.frameRate = 29.97;
    }
    ScriptedVideoFile& in() { return *made.at(0); }
    // Opens a source whose earlier probe left a known length and rate behind.
    void Probe(const std::string& path = "/v/clip.mpg") {
        main().SourceDuration = -5;
        main().SourceFrameRate = -5;
        main().OpenSourceFile(path);
    }
    bool Refused() const {
        if (platform.messages.size() != 1) return false;
        const auto& message = platform.messages.front();
        EXPECT_EQ(message.text, kRefused);
        EXPECT_EQ(message.title, "KVL Framewright&Decompiler");
        EXPECT_EQ(message.buttons, ui::MsgButtons::Ok);
        EXPECT_EQ(message.icon, ui::MsgIcon::None);
        return true;
    }
};

TEST_F(SourceProbe, TheLastFormatTestThatAcceptsDecidesAndEveryRefusalGivesMessage1001) {
    struct Case {
        const char* name;
        bool avi, mpeg, asf, supported;
        const char* failing;  // a call that raises an error, or none
        int type;             // InputFileType afterwards; -1: refused with the message
    } cases[] = {
        {"avi", true, false, false, true, nullptr, 0},
        {"mpeg", false, true, false, true, nullptr, 1},
        {"asf", false, false, true, true, nullptr, 2},
        {"avi and asf", true, false, true, true, nullptr, 2},
        {"avi and mpeg", true, true, false, true, nullptr, 1},
        {"supported, no format", false, false, false, true, nullptr, -1},
        {"mpeg, unsupported", false, true, false, false, nullptr, -1},
        {"mpeg test fails", true, true, false, true, "TestFormat2", -1},
        {"support test fails", true, false, false, true, "IsSupportedFile", -1},
        {"open fails", false, true, false, true, "Open", -1},
        {"no facts", false, true, false, true, "HasVideo", -1},
        {"no rate", false, true, false, true, "FrameRate", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in().format1 = c.avi;
        in().format2 = c.mpeg;
        in().format3 = c.asf;
        in().supported = c.supported;
        in().failures.clear();
        if (c.failing) in().failures.emplace(c.failing, video::VideoError(0x80040303, "broken"));
        platform.messages.clear();
        Probe();
        EXPECT_EQ(main().InputFileType, c.type);
        if (c.type == -1) {
            EXPECT_TRUE(Refused());
            // A refused source leaves the length and rate of the one before.
            EXPECT_EQ(main().SourceDuration, -5);
            EXPECT_EQ(main().SourceFrameRate, -5);
        } else {
            EXPECT_TRUE(platform.messages.empty());
            EXPECT_EQ(main().SourceDuration, 12000);
            EXPECT_EQ(main().SourceFrameRate, 29.97);
        }
    }
}

TEST_F(SourceProbe, AllThreeTestsAreAskedBeforeTheFileIsOpenedAndMeasured) {
    const int before = platform.doEventsCount;
    in().onCall["TestFormat1"] = [&] { EXPECT_EQ(platform.doEventsCount, before + 1); };
    in().calls.clear();
    Probe("/v/a.avi");
    EXPECT_EQ(in().calls,
              (std::vector<std::string>{"TestFormat1 /v/a.avi", "TestFormat2 /v/a.avi",
                                        "TestFormat3 /v/a.avi", "IsSupportedFile /v/a.avi",
                                        "Open /v/a.avi", "HasVideo", "VideoLength", "FrameRate"}));

    // A source without video is measured by its audio, at one frame a second.
    in().onCall.clear();
    in().facts.hasVideo = false;
    Probe();
    EXPECT_EQ(main().InputFileType, 0);
    EXPECT_EQ(main().SourceDuration, 11500);
    EXPECT_EQ(main().SourceFrameRate, 1.0);
}

TEST_F(SourceProbe, ParsingDrivesTheProgressBarAtMost100ThenItStartsAgainFromZero) {
    std::vector<int> shown;
    main().ProgressBar1.subscribe([&](ui::Control& bar, ui::Property property, int) {
        if (property == ui::Property::Value) shown.push_back(bar.value());
    });
    in().openProgress = {10, 55, 130, -3, 100};
    const int before = platform.doEventsCount;
    Probe();
    EXPECT_EQ(shown, (std::vector<int>{10, 55, 100, 0, 100, 0}));
    // Pending events run once before the tests and at every parsing event.
    EXPECT_EQ(platform.doEventsCount, before + 1 + 5);

    // An open that fails after some progress leaves the bar where the parse stopped.
    in().onCall["Open"] = [&] { in().ParsingVideoFile(40); };
    in().failures.emplace("Open", video::VideoError(0x80040303, "truncated"));
    Probe();
    EXPECT_EQ(main().ProgressBar1.value(), 40);
    EXPECT_TRUE(Refused());
}

TEST_F(SourceProbe, NewVideoObjectsCarryTheParsingEventAsTheFirstOnesDid) {
    // An MPEG run makes the objects anew for every file.
    main().NewVideoFiles();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(main().VideoFileIn.get(), made[2]);
    EXPECT_EQ(main().VideoFileOut.get(), made[3]);
    made[2]->openProgress = {70};
    std::vector<int> shown;
    main().ProgressBar1.subscribe([&](ui::Control& bar, ui::Property property, int) {
        if (property == ui::Property::Value) shown.push_back(bar.value());
    });
    main().OpenSourceFile("/v/next.mpg");
    EXPECT_EQ(shown, (std::vector<int>{70, 0}));
    EXPECT_EQ(made[2]->openedPath, "/v/next.mpg");
}

TEST_F(SourceProbe, ClosingTheWindowWhileTheSourceIsParsedEndsTheProbeWithoutAWord) {
    in().openProgress = {20, 40, 60};
    // The second parsing event lets the close box through: the window unloads and releases its
    // video objects, the program ends.
    platform.doEventsActions[platform.doEventsCount + 3] = [&] { main().closeRequested(); };
    ScriptedVideoFile& file = in();
    main().OpenSourceFile("/v/long.mpg");
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(main().InputFileType, -1);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(std::count(file.calls.begin(), file.calls.end(), "HasVideo"), 0);
}

}  // namespace
}  // namespace fw::test
