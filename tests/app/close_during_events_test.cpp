#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/copy_loop.h"
#include "tests/app/program_fixture.h"
#include "video/video_error.h"

namespace fw::test {
namespace {

enum class During { StartUp, Copy, SettingsDialog };
enum class How { CloseBox, SessionEnd };

constexpr int kSplashRounds = 14;

struct Case {
    const char* name;
    During during;
    int closeAt;  // the n-th doEvents of the program's life
    How how;
    bool closeFails = false;  // the files cannot be closed (a full disk, say)
    // What must hold afterwards.
    bool settingsSaved = true;
    bool outputFinalised = false;
};

// Two streams far longer than any case lets the copy run: 40 ms frames, 30 ms audio blocks.
void Script(ScriptedVideoFile& file, bool closeFails) {
    for (int i = 1; i <= 50; ++i) {
        file.frames.push_back({{std::uint8_t('V'), std::uint8_t(i)}, i * 40});
        file.audioBlocks.push_back({{std::uint8_t('A'), std::uint8_t(i)}, i * 30});
    }
    file.facts.videoLength = 2000;
    file.facts.audioLength = 1500;
    if (closeFails) {
        file.failures.insert_or_assign("Close",
                                       video::VideoError(video::kErrorGeneric, "disk full"));
    }
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Closing the main window, or the session ending, from inside the events that long work lets run:
// the work stops right after that doEvents, the output is finalised before anything else, the
// settings are saved (once start-up has read them), the program ends, and nothing is asked of the
// platform or of the closed files afterwards.
class CloseDuringEvents : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CloseDuringEvents, WorkStopsTheOutputIsFinalisedTheSettingsAreSavedAndTheProgramEnds) {
    const Case& c = GetParam();
    Store("OutPath", "/stored");
    // Closing a file notes which one and how many settings were written by then.
    std::vector<std::string> closes;
    prepare = [&](ScriptedVideoFile& file) {
        Script(file, c.closeFails);
        const std::string role = made.empty() ? "in " : "out ";
        file.onCall["Close"] = [&closes, role, this] {
            closes.push_back(role + std::to_string(platform.store.writes.size()));
        };
    };
    platform.doEventsActions[c.closeAt] = [&] {
        if (c.how == How::CloseBox) {
            main().closeRequested();
        } else {
            main().unload(ui::UnloadMode::SessionEnding);
        }
    };

    program = MakeProgram();
    switch (c.during) {
        case During::StartUp:
            EXPECT_FALSE(main().load());
            break;
        case During::Copy: {
            ASSERT_TRUE(main().load());
            main().VideoFileIn->Open("/clips/a.avi");
            main().VideoFileOut->Create("/out/a.avi", 1);
            main().Converting = true;
            const auto end =
                convert::copyStreams(*main().VideoFileIn, *main().VideoFileOut,
                                     {10000, false, true, true}, main().ConversionHooks());
            EXPECT_EQ(end, convert::CopyEnd::Ended);
            EXPECT_TRUE(main().StopRequested);
            EXPECT_FALSE(out().writtenFrames.empty());
            break;
        }
        case During::SettingsDialog:
            ASSERT_TRUE(main().load());
            // The dialog's own event loop, until its showing ends.
            platform.modalActions["frmSettings"] = [&](ui::Form& dialog) {
                while (dialog.visible() && !platform.ending()) platform.doEvents();
            };
            main().cmdVideoSett.click();
            break;
    }

    // The work stopped right after the doEvents that closed the window, and nothing was asked of
    // the platform after the end.
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(platform.doEventsCount, c.closeAt);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "endProgram"), 1);
    EXPECT_EQ(platform.calls.back(), "endProgram");
    EXPECT_TRUE(platform.messages.empty());

    // Every window is unloaded and hidden; the main window holds no video objects.
    EXPECT_FALSE(main().loaded());
    EXPECT_FALSE(main().VideoFileIn);
    EXPECT_FALSE(main().VideoFileOut);
    EXPECT_FALSE(program->frmSettingsModel().loaded());
    EXPECT_FALSE(program->frmSettingsModel().visible());

    // The files that were made were closed, the output first, before any setting was written,
    // and were not touched after.
    ASSERT_EQ(made.size(), c.during == During::StartUp ? 0u : 2u);
    for (ScriptedVideoFile* file : made) EXPECT_EQ(file->calls.back(), "Close");
    if (!made.empty()) {
        EXPECT_EQ(closes, (std::vector<std::string>{"out 0", "in 0"}));
        EXPECT_EQ(out().outputClosed, c.outputFinalised);
    }

    if (c.settingsSaved) {
        EXPECT_EQ(platform.store.writes.size(), 9u);
        EXPECT_EQ(platform.store.writes.back(), "Language=English.ini");
    } else {
        // Start-up had not read them yet: what is stored stays.
        EXPECT_TRUE(platform.store.writes.empty());
    }
    EXPECT_EQ(Stored("OutPath"), "/stored");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDuringEvents,
    ::testing::Values(
        Case{"FirstSplashRound", During::StartUp, 1, How::SessionEnd, false, false},
        Case{"LastSplashRound", During::StartUp, kSplashRounds, How::CloseBox, false, false},
        Case{"FirstCopyStep", During::Copy, kSplashRounds + 1, How::CloseBox, false, true, true},
        Case{"LaterCopyStep", During::Copy, kSplashRounds + 6, How::SessionEnd, false, true, true},
        Case{"CopyWhoseFilesCannotBeClosed", During::Copy, kSplashRounds + 3, How::CloseBox, true,
             true, false},
        Case{"SettingsDialog", During::SettingsDialog, kSplashRounds + 1, How::CloseBox},
        Case{"SettingsDialogAsTheSessionEnds", During::SettingsDialog, kSplashRounds + 2,
             How::SessionEnd}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using CloseAfterTheEnd = ProgramTest;

TEST_F(CloseAfterTheEnd, AnotherCloseAfterTheEndSavesNothingMore) {
    Start();
    main().closeRequested();
    const auto writes = platform.store.writes;
    main().closeRequested();
    main().unload(ui::UnloadMode::SessionEnding);
    EXPECT_EQ(platform.store.writes, writes);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "endProgram"), 1);
}

}  // namespace
}  // namespace fw::test
