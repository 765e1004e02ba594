#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"
#include "video/video_error.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// Two streams of one second: 40 ms frames and 30 ms audio blocks.
void Script(ScriptedVideoFile& file) {
    for (int i = 1; i <= 25; ++i)
        file.frames.push_back({{std::uint8_t('V'), std::uint8_t(i)}, i * 40});
    for (int i = 1; i <= 33; ++i) {
        file.audioBlocks.push_back({{std::uint8_t('A'), std::uint8_t(i)}, i * 30});
    }
    file.facts.videoLength = 1000;
    file.facts.audioLength = 990;
}

std::vector<std::string> Matching(const std::vector<std::string>& calls,
                                  const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& call : calls) {
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
}

// A program with sources in the list and an output folder of its own on disk; the video files
// are scripted.
class ConversionRun : public ProgramTest {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("fw-run-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        prepare = [this](ScriptedVideoFile& file) {
            Script(file);
            if (script) script(file);
        };
        Start();
        main().txtOutPath.setText((folder / "out").string());
        program->settings.StartPos = 0;
        program->settings.StopPos = 100;
        program->settings.ConvertVideo = program->settings.ConvertAudio = true;
        program->settings.ResIndex = 9;
    }
    void TearDown() override {
        program.reset();
        fs::remove_all(folder);
    }
    void AddSources(std::initializer_list<const char*> paths) {
        for (const char* path : paths) main().lstFiles.addItem(path);
    }
    ScriptedVideoFile& in() { return static_cast<ScriptedVideoFile&>(*main().VideoFileIn); }
    ScriptedVideoFile& outFile() { return static_cast<ScriptedVideoFile&>(*main().VideoFileOut); }
    // Every call made on any output object, in order.
    std::vector<std::string> OutputCalls() {
        std::vector<std::string> calls;
        for (std::size_t i = 1; i < made.size(); i += 2) {
            calls.insert(calls.end(), made[i]->calls.begin(), made[i]->calls.end());
        }
        return calls;
    }
    std::string Out(const std::string& name) { return (folder / "out" / name).string(); }
    std::string Status() { return main().StatusBar1.panels().at(3); }
    // Every control the run disables is enabled again and the window is idle.
    void ExpectIdle() {
        app::FrmMain& m = main();
        for (ui::Control* c : {&m.fraConvType, &m.cmdDecompile, &m.Frame1, &m.Frame2, &m.optToAvi,
                               &m.optToMpeg, &m.optToRealMedia, &m.optToWMV, &m.tbAdd, &m.tbConvert,
                               &m.tbDecompiler, &m.tbRemove, &m.tbAbout}) {
            EXPECT_TRUE(c->enabled()) << c->name();
        }
        EXPECT_FALSE(m.Converting);
        EXPECT_TRUE(m.ButtonsEnabled);
        EXPECT_FALSE(m.Timer1.enabled());
        EXPECT_EQ(m.ProgressBar1.value(), 0);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(m.StatusBar1.panels().at(p), "");
    }

    fs::path folder;
    std::function<void(ScriptedVideoFile&)> script;
};

TEST_F(ConversionRun, WholeListAfterYesConvertsEverySourceWithItsStepsAndMessages) {
    AddSources({"/v/a.avi", "/v/b.wmv"});
    platform.answers.push_back(ui::MsgResult::Yes);
    // What the window shows while the first file is copied.
    std::vector<std::string> seen;
    bool disabledDuringRun = false;
    platform.doEventsActions[platform.doEventsCount + 1] = [&] {
        seen.push_back(Status());
        disabledDuringRun = !main().fraConvType.enabled() && !main().tbConvert.enabled() &&
                            !main().ButtonsEnabled && main().Converting && main().Timer1.enabled();
    };
    platform.doEventsActions[platform.doEventsCount + 5] = [&] { seen.push_back(Status()); };
    main().cmdConvert_Click();

    ASSERT_EQ(platform.messages.size(), 1u);
    const auto& question = platform.messages[0];
    EXPECT_EQ(question.text, "No files selected, Convert whole list?!");
    EXPECT_EQ(question.title, "KVL Framewright&Decompiler");
    EXPECT_EQ(question.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(question.icon, ui::MsgIcon::Question);
    EXPECT_EQ(question.defaultButton, ui::MsgResult::No);
    EXPECT_TRUE(fs::is_directory(folder / "out"));
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_EQ(seen, (std::vector<std::string>{"Reading  a.avi...", "Converting a.avi..."}));

    const auto creates = Matching(OutputCalls(), "Create");
    EXPECT_EQ(creates, (std::vector<std::string>{"Create " + Out("a.avi") + " 1",
                                                 "Create " + Out("b.avi") + " 1"}));
    EXPECT_EQ(outFile().writtenFrames.size(), 50u);  // both files, every frame
    EXPECT_EQ(outFile().writtenAudio.size(), 66u);
    EXPECT_TRUE(outFile().outputClosed);
    EXPECT_EQ(Status(), "Conversion Completed... 2 converted, 0 skipped, 0 failed");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(main().lstFiles.itemState(i), ui::ItemState::Converted);
    ExpectIdle();
}

TEST_F(ConversionRun, AnswerNoEmptyListAndCancelEndTheRunWithoutConverting) {
    // No to the question.
    AddSources({"/v/a.avi"});
    platform.answers.push_back(ui::MsgResult::No);
    main().cmdConvert_Click();
    EXPECT_TRUE(Matching(OutputCalls(), "Create").empty());
    EXPECT_EQ(Status(), "Conversion Completed...");
    ExpectIdle();

    // An empty list: the folder is still made, no question is asked.
    main().lstFiles.clear();
    fs::remove_all(folder / "out");
    platform.messages.clear();
    main().cmdConvert_Click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(fs::is_directory(folder / "out"));
    EXPECT_EQ(Status(), "Conversion Completed...");
    ExpectIdle();

    // Cancel in the existing-output dialog.
    AddSources({"/v/a.avi"});
    main().lstFiles.setSelected(0, true);
    std::ofstream(Out("a.avi")) << "x";
    platform.modalActions["frmOverWrite"] = [](ui::Form& form) {
        static_cast<convert::FrmOverWrite&>(form).cmdCancel_Click();
    };
    main().cmdConvert_Click();
    EXPECT_TRUE(Matching(OutputCalls(), "Create").empty());
    EXPECT_EQ(Status(), "Conversion Completed...");
    ExpectIdle();
}

TEST_F(ConversionRun, OnlySelectedSourcesAreConvertedInListOrderAndTheToolbarConvertRunsToo) {
    AddSources({"/v/a.avi", "/v/b.avi", "/v/c.avi"});
    main().lstFiles.setSelected(2, true);
    main().lstFiles.setSelected(0, true);
    main().tbConvert.click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Matching(in().calls, "Open"),
              (std::vector<std::string>{"Open /v/a.avi", "Open /v/c.avi"}));
    EXPECT_EQ(main().lstFiles.itemState(1), ui::ItemState::None);
    EXPECT_EQ(Status(), "Conversion Completed... 2 converted, 0 skipped, 0 failed");
    ExpectIdle();
}

// ---- encoder set-up per output kind ----

struct SetUpCase {
    const char* name;
    std::function<void(app::FrmMain&)> choose;
    std::vector<std::string> expected;  // the output's calls up to Create
};

class OutputSetUp : public ConversionRun, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(OutputSetUp, EachKindIsSetUpInItsOrderWithTheSourcesFormat) {
    AddSources({"/v/clip.avi"});
    main().lstFiles.setSelected(0, true);
    GetParam().choose(main());
    main().cmdConvert_Click();
    std::vector<std::string> calls = outFile().calls;
    const auto create = std::find_if(
        calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Create", 0) == 0; });
    ASSERT_NE(create, calls.end());
    std::vector<std::string> setUp(calls.begin(), create + 1);
    // Selections made when the lists were filled at start-up are not part of this run.
    setUp.erase(std::remove_if(setUp.begin(), setUp.end(),
                               [](const std::string& c) {
                                   return c.find("Count") != std::string::npos ||
                                          c.find("Name") != std::string::npos;
                               }),
                setUp.end());
    std::vector<std::string> expected = GetParam().expected;
    for (auto& call : expected) {
        if (const auto at = call.find("OUT"); at != std::string::npos) {
            call.replace(at, 3, (folder / "out").string());
        }
    }
    // Only the run's own calls: everything after the last codec selection of start-up.
    EXPECT_EQ(
        std::vector<std::string>(setUp.end() - static_cast<long>(expected.size()), setUp.end()),
        expected);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputSetUp,
    ::testing::Values(
        SetUpCase{"AviPcm",
                  [](app::FrmMain&) {},
                  {"SetAudioPCM 44100 2", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "SetAVIVideo 320 240 23.97", "Create OUT/clip.avi 1"}},
        SetUpCase{"AviMp3",
                  [](app::FrmMain& m) { m.optMP3.setChecked(true); },
                  {"SetAudioMP3 128 44100 2", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "SetAVIVideo 320 240 23.97", "Create OUT/clip.avi 1"}},
        SetUpCase{"AviGsm",
                  [](app::FrmMain& m) { m.optGSM.setChecked(true); },
                  {"SetAudioGSM 44100", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "SetAVIVideo 320 240 23.97", "Create OUT/clip.avi 1"}},
        SetUpCase{"AviUlawTypedRate",
                  [](app::FrmMain& m) {
                      m.optULAW.setChecked(true);
                      m.cmbFramerateAVI.setText("15");
                  },
                  {"SetAudioULaw 44100 2", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "SetAVIVideo 320 240 15", "Create OUT/clip.avi 1"}},
        SetUpCase{
            "Mpeg1",
            [](app::FrmMain& m) { m.optToMpeg.setChecked(true); },
            {"SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
             "SetMPEGVideo 1 1150 320 240 29.97", "SetMPEGAudio 128", "Create OUT/clip.mpg 2"}},
        SetUpCase{
            "Mpeg2WithChosenMp2Rate",
            [](app::FrmMain& m) {
                m.optToMpeg.setChecked(true);
                m.rbMPEG2.setChecked(true);
                m.cmbAudioBitrateMPEG.setListIndex(10);  // "224"
            },
            {"SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
             "SetMPEGVideo 2 2376 320 240 29.97", "SetMPEGAudio 224", "Create OUT/clip.mpg 2"}},
        SetUpCase{"WindowsMediaThirdProfile",
                  [](app::FrmMain& m) {
                      m.optToWMV.setChecked(true);
                      m.cmbWMVCodecs.setListIndex(2);
                  },
                  {"SetWMVProfileIndex 3", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "Create OUT/clip.wmv 3"}},
        SetUpCase{"RealMediaSecondCodec",
                  [](app::FrmMain& m) {
                      m.optToRealMedia.setChecked(true);
                      m.cmbRMCodecs.setListIndex(1);
                  },
                  {"SetRMCodecIndex 2", "SetAudioFormat 44100 2", "SetVideoFormat 320 240 25",
                   "Create OUT/clip.rmvb 4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- frame size ----

struct SizeCase {
    const char* name;
    int resIndex;
    int shownInDialog;  // the preset the settings window shows (picked, then cancelled)
    const char* expected;
};

class FrameSizeChoice : public ConversionRun, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSizeChoice, TheSavedChoiceDecides) {
    const SizeCase& c = GetParam();
    script = [](ScriptedVideoFile& f) {
        f.facts.width = 640;
        f.facts.height = 360;
    };
    program.reset();
    made.clear();
    Start();
    main().txtOutPath.setText((folder / "out").string());
    program->settings.ResIndex = c.resIndex;
    program->settings.FrameWidth = 400;
    program->settings.FrameHeight = 300;
    program->frmSettings().ComboFrameSize.setListIndex(c.shownInDialog);
    AddSources({"/v/clip.avi"});
    main().lstFiles.setSelected(0, true);
    main().cmdConvert_Click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Matching(outFile().calls, "SetAVIVideo"),
              std::vector<std::string>{std::string("SetAVIVideo ") + c.expected + " 23.97"});
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameSizeChoice,
    ::testing::Values(SizeCase{"Preset", 9, 9, "320 240"},
                      SizeCase{"CancelledPick", 9, 3, "320 240"},
                      SizeCase{"Custom", 14, 14, "400 300"},
                      SizeCase{"CustomWhileDialogShowsPreset", 14, 5, "400 300"},
                      SizeCase{"AsSource", 15, 15, "640 360"},
                      SizeCase{"PresetWhileDialogShowsAsSource", 2, 15, "128 96"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- start and stop window, progress, timer ----

TEST_F(ConversionRun, StartAndStopPositionsSetTheWindowOfTheCopy) {
    program->settings.StartPos = 25;
    program->settings.StopPos = 50;
    AddSources({"/v/a.avi"});
    main().lstFiles.setSelected(0, true);
    main().cmdConvert_Click();
    EXPECT_EQ(Matching(in().calls, "Seek"), std::vector<std::string>{"Seek 250"});
    // Reads go on until each stream is past 500 ms.
    EXPECT_EQ(outFile().writtenFrames.back(), (video::Bytes{'V', 13}));  // 520 ms
    EXPECT_EQ(outFile().writtenAudio.back(), (video::Bytes{'A', 17}));   // 510 ms

    // Stop not above start: the output is made and closed empty.
    program->settings.StartPos = 50;
    program->settings.StopPos = 40;
    outFile().writtenFrames.clear();
    outFile().writtenAudio.clear();
    main().cmdConvert_Click();
    EXPECT_TRUE(outFile().writtenFrames.empty());
    EXPECT_TRUE(outFile().writtenAudio.empty());
    EXPECT_TRUE(outFile().outputClosed);
}

TEST_F(ConversionRun, SixHourSourceConvertsWithoutOverflowAndShowsItsProgress) {
    constexpr std::int32_t kSixHours = 7 * 3600 * 1000;
    script = [](ScriptedVideoFile& f) {
        f.frames = {{{1}, kSixHours / 2}, {{2}, kSixHours}};
        f.audioBlocks = {{{3}, kSixHours / 2}, {{4}, kSixHours}};
        f.facts.videoLength = f.facts.audioLength = kSixHours;
    };
    program.reset();
    made.clear();
    Start();
    main().txtOutPath.setText((folder / "out").string());
    AddSources({"/v/long.avi"});
    main().lstFiles.setSelected(0, true);
    std::vector<int> progress;
    for (int n = platform.doEventsCount + 1; n < platform.doEventsCount + 12; ++n) {
        platform.doEventsActions[n] = [&] { progress.push_back(main().ProgressBar1.value()); };
    }
    main().cmdConvert_Click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(outFile().writtenFrames.size(), 2u);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 50), progress.end());
    EXPECT_EQ(Status(), "Conversion Completed... 1 converted, 0 skipped, 0 failed");
}

TEST_F(ConversionRun, TimerShowsElapsedRemainingAndShare) {
    struct Row {
        int seconds, percent;
        const char *elapsed, *remaining, *done;
    } rows[] = {{30, 25, "Elapsed: 00:00:30", "Remaining: 00:01:30", "Complite over: 25%"},
                {12, 0, "Elapsed: 00:00:12", "Remaining: 00:00:00", "Complite over: 0%"},
                {3725, 100, "Elapsed: 01:02:05", "Remaining: 00:00:00", "Complite over: 100%"},
                {90000, 50, "Elapsed: 01:00:00", "Remaining: 01:00:00", "Complite over: 50%"}};
    for (const Row& row : rows) {
        main().ConversionStart = platform.clock;
        platform.clock += std::chrono::seconds(row.seconds);
        main().ProgressBar1.setValue(row.percent);
        main().Timer1.tick();
        EXPECT_EQ(main().StatusBar1.panels().at(0), row.elapsed);
        EXPECT_EQ(main().StatusBar1.panels().at(1), row.remaining);
        EXPECT_EQ(main().StatusBar1.panels().at(2), row.done);
    }
}

// ---- stop ----

struct StopCase {
    const char* name;
    std::function<void(ConversionRun&, ScriptedPlatform&, app::FrmMain&)> arrange;
    bool created;  // the first output was made before the stop
};

class StopRun : public ConversionRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRun, TheRunEndsQuietlyAndTheRestIsUntouched) {
    script = [](ScriptedVideoFile& f) { f.openProgress = {10, 50, 130}; };
    program.reset();
    made.clear();
    Start();
    main().txtOutPath.setText((folder / "out").string());
    AddSources({"/v/a.avi", "/v/b.avi"});
    platform.answers.push_back(ui::MsgResult::Yes);
    GetParam().arrange(*this, platform, main());
    main().cmdConvert_Click();

    EXPECT_EQ(platform.messages.size(), 1u);  // the question only: no error follows
    EXPECT_EQ(Matching(in().calls, "Open"), std::vector<std::string>{"Open /v/a.avi"});
    const auto creates = Matching(outFile().calls, "Create");
    EXPECT_EQ(creates.size(), GetParam().created ? 1u : 0u);
    if (!GetParam().created) {
        EXPECT_TRUE(Matching(outFile().calls, "SetAudioFormat").empty());
    } else {
        EXPECT_TRUE(outFile().outputClosed);
    }
    // Nothing reaches the source after its close.
    const auto& calls = in().calls;
    const auto lastClose = std::find(calls.rbegin(), calls.rend(), "Close");
    EXPECT_TRUE(
        std::all_of(calls.rbegin(), lastClose, [](const std::string& c) { return c == "Close"; }));
    EXPECT_EQ(main().cmdConvert.text(), lang::GetLangGeneral(1001, program->LanguagePath()));
    EXPECT_TRUE(main().StopRequested);
    EXPECT_EQ(Status().rfind("Conversion Completed...", 0), 0u);
    ExpectIdle();
}

// doEvents are counted over the program's life: start-up takes the first ones.
int StartUpRounds(ScriptedPlatform& platform) {
    return platform.doEventsCount;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopRun,
    ::testing::Values(StopCase{"WhileParsing",
                               [](ConversionRun&, ScriptedPlatform& p, app::FrmMain& m) {
                                   // OpenSourceFile lets events run once, then each parse percent
                                   // does.
                                   p.doEventsActions[StartUpRounds(p) + 3] = [&m] {
                                       m.cmdConvert.click();
                                   };
                               },
                               false},
                      StopCase{"AfterOpening",
                               [](ConversionRun&, ScriptedPlatform& p, app::FrmMain& m) {
                                   p.doEventsActions[StartUpRounds(p) + 5] = [&m] {
                                       m.cmdConvert.click();
                                   };
                               },
                               false},
                      StopCase{"DuringCopy",
                               [](ConversionRun&, ScriptedPlatform& p, app::FrmMain& m) {
                                   p.doEventsActions[StartUpRounds(p) + 12] = [&m] {
                                       m.cmdConvert.click();
                                   };
                               },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- errors ----

struct ErrorCase {
    const char* name;
    const char* call;  // the call that fails, on the input or the output
    bool onOutput;
    std::uint32_t number;
    const char* message;
};

class ErrorRun : public ConversionRun, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorRun, AnErrorEndsTheRunWithItsMessageAndMarksTheSource) {
    const ErrorCase& c = GetParam();
    AddSources({"/v/a.avi", "/v/b.avi"});
    main().lstFiles.setSelected(0, true);
    main().lstFiles.setSelected(1, true);
    auto& target = c.onOutput ? outFile() : in();
    target.failures.insert_or_assign(c.call, video::VideoError(c.number, "it broke"));
    if (std::string(c.call) == "Seek") program->settings.StartPos = 10;
    main().cmdConvert_Click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, c.message);
    EXPECT_EQ(platform.messages[0].icon, ui::MsgIcon::Critical);
    EXPECT_EQ(platform.messages[0].buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(platform.messages[0].title, "KVL Framewright&Decompiler");
    EXPECT_EQ(Matching(in().calls, "Open"), std::vector<std::string>{"Open /v/a.avi"});
    EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::Failed);
    EXPECT_EQ(main().lstFiles.itemTip(0), c.message);
    EXPECT_EQ(main().lstFiles.itemState(1), ui::ItemState::None);
    EXPECT_EQ(Status(), "Conversion Completed... 0 converted, 0 skipped, 1 failed");
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ErrorRun,
    ::testing::Values(
        ErrorCase{"CreateRefused", "Create", true, video::kErrorCannotCreate,
                  "Error: it broke\r\nCheck file name or location."},
        ErrorCase{"SetVideoFormat", "SetVideoFormat", true, video::kErrorGeneric,
                  "Error: it broke"},
        ErrorCase{"SetAudioPCM", "SetAudioPCM", true, video::kErrorGeneric, "Error: it broke"},
        ErrorCase{"Seek", "Seek", false, video::kErrorGeneric, "Error: it broke"},
        ErrorCase{"ReadVideoFrame", "ReadVideoFrame", false, video::kErrorGeneric,
                  "Error: it broke"},
        ErrorCase{"ReadAudio", "ReadAudio", false, video::kErrorGeneric, "Error: it broke"},
        ErrorCase{"WriteVideoFrame", "WriteVideoFrame", true, video::kErrorEncode,
                  "Error: it broke"},
        ErrorCase{"WriteAudio", "WriteAudio", true, video::kErrorEncode, "Error: it broke"},
        ErrorCase{"IncludeAudio", "IncludeAudio", true, video::kErrorGeneric, "Error: it broke"},
        ErrorCase{"FinishingTheOutput", "OutputFinished", true, video::kErrorEncode,
                  "Error: it broke"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sources left out ----

TEST_F(ConversionRun, RefusedAndCdRomSourcesAreSkippedAndTheRunGoesOn) {
    script = [](ScriptedVideoFile& f) {
        f.onCall["IsSupportedFile"] = [&f] {
            f.supported = f.calls.back() != "IsSupportedFile /v/bad.avi";
        };
    };
    program.reset();
    made.clear();
    Start();
    main().txtOutPath.setText((folder / "out").string());
    main().optSameFolder.setChecked(true);
    platform.driveTypes["/cd"] = ui::DriveCdRom;
    AddSources({"/v/bad.avi", "/cdrom/c.avi", "/v/good.avi"});
    platform.answers.push_back(ui::MsgResult::Yes);
    main().cmdConvert_Click();

    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_EQ(platform.messages[1].text,
              "Specified file is not a video file or format is not supported !");
    EXPECT_EQ(platform.messages[2].text, "This operation can't be done check the source file");
    EXPECT_EQ(platform.messages[2].icon, ui::MsgIcon::None);
    // No set-up reached the output for the refused source; the good one was made.
    EXPECT_EQ(Matching(outFile().calls, "Create"),
              std::vector<std::string>{"Create /v/good_NEW.avi 1"});
    EXPECT_EQ(Matching(outFile().calls, "SetAudioFormat").size(), 1u);
    EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::Skipped);
    EXPECT_EQ(main().lstFiles.itemTip(0),
              "Specified file is not a video file or format is not supported !");
    EXPECT_EQ(main().lstFiles.itemState(1), ui::ItemState::Skipped);
    EXPECT_EQ(main().lstFiles.itemState(2), ui::ItemState::Converted);
    EXPECT_EQ(Status(), "Conversion Completed... 1 converted, 2 skipped, 0 failed");
    ExpectIdle();

    // The outcomes stay until the list changes.
    main().mnuRemoveAll_Click();
    AddSources({"/v/x.avi"});
    EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::None);
}

TEST_F(ConversionRun, AnOutputThatIsItsOwnSourceIsNeverCreated) {
    const std::string source = (folder / "out" / "clip.avi").string();
    fs::create_directories(folder / "out");
    std::ofstream(source) << "source";
    AddSources({source.c_str()});
    main().lstFiles.setSelected(0, true);
    // The user agrees to overwrite in the existing-output dialog.
    platform.modalActions["frmOverWrite"] = [](ui::Form& form) {
        static_cast<convert::FrmOverWrite&>(form).Command2_Click();
    };
    platform.answers.push_back(ui::MsgResult::Yes);
    main().cmdConvert_Click();
    EXPECT_TRUE(Matching(outFile().calls, "Create").empty());
    EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::Skipped);
    std::ifstream kept(source);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "source");
    ExpectIdle();
}

TEST_F(ConversionRun, SourceWithoutVideoGivesAnOutputOfItsSound) {
    script = [](ScriptedVideoFile& f) {
        f.facts.hasVideo = false;
        f.frames.clear();
        f.facts.videoLength = 0;
    };
    program.reset();
    made.clear();
    Start();
    main().txtOutPath.setText((folder / "out").string());
    program->settings.ResIndex = 15;  // As Source: there is no picture to take the size of
    AddSources({"/v/sound.wma"});
    main().lstFiles.setSelected(0, true);
    main().optToWMV.setChecked(true);
    main().cmdConvert_Click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Matching(outFile().calls, "SetVideoFormat"),
              std::vector<std::string>{"SetVideoFormat 0 0 25"});
    EXPECT_EQ(outFile().writtenAudio.size(), 33u);
    EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::Converted);
}

TEST_F(ConversionRun, ClosingTheWindowDuringTheCopyFinalisesTheOutputAndEndsQuietly) {
    AddSources({"/v/a.avi", "/v/b.avi"});
    platform.answers.push_back(ui::MsgResult::Yes);
    ScriptedVideoFile* output = nullptr;
    platform.doEventsActions[platform.doEventsCount + 10] = [&] {
        output = &outFile();
        main().unload(ui::UnloadMode::CloseBox);
    };
    main().cmdConvert_Click();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->outputClosed);
    EXPECT_EQ(platform.messages.size(), 1u);  // the question only
    EXPECT_EQ(Matching(output->calls, "Create").size(), 1u);
    EXPECT_TRUE(platform.ended);
}

// The output's end takes a while (an encoder's held-back frames come out only then): the window's
// events run between the waits for it, and whatever they bring, the output is complete after.
enum class DuringFinish { Nothing, Stop, CloseBox, SessionEnd };

struct FinishCase {
    const char* name;
    DuringFinish what;
};

void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

class FinishingOutput : public ConversionRun, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishingOutput, EventsRunWhileTheOutputIsFinishedAndItIsCompleteWhateverTheyBring) {
    const DuringFinish what = GetParam().what;
    AddSources({"/v/a.avi", "/v/b.avi"});
    platform.answers.push_back(ui::MsgResult::Yes);
    ScriptedVideoFile& output = outFile();
    ScriptedVideoFile& input = in();
    output.finishingWaits = 3;
    std::vector<int> eventsAtWaits;  // the doEvents calls so far at each wait for the end
    output.onCall["OutputFinished"] = [&] { eventsAtWaits.push_back(platform.doEventsCount); };
    output.onCall["FinishOutput"] = [&] {
        if (!eventsAtWaits.empty()) return;  // the first file's end only
        platform.doEventsActions[platform.doEventsCount + 2] = [&, what] {
            if (what == DuringFinish::Stop) main().cmdConvert_Click();
            if (what == DuringFinish::CloseBox) main().unload(ui::UnloadMode::CloseBox);
            if (what == DuringFinish::SessionEnd) platform.endProgram();
        };
    };
    main().cmdConvert_Click();

    EXPECT_TRUE(output.outputClosed);
    EXPECT_FALSE(output.outputFinishing);
    ASSERT_GE(eventsAtWaits.size(), 2u);
    EXPECT_EQ(eventsAtWaits[1], eventsAtWaits[0] + 1);  // one round of events between two waits
    EXPECT_EQ(Matching(output.calls, "OutputFinished"),
              std::vector<std::string>(eventsAtWaits.size(), "OutputFinished 40"));
    EXPECT_EQ(platform.messages.size(), 1u);  // the question only
    const auto opens = Matching(input.calls, "Open");
    switch (what) {
        case DuringFinish::Nothing:
            // Four waits per file, and the second file is made only once the first is complete.
            EXPECT_EQ(eventsAtWaits.size(), 8u);
            EXPECT_EQ(opens.size(), 2u);
            EXPECT_EQ(Status(), "Conversion Completed... 2 converted, 0 skipped, 0 failed");
            ExpectIdle();
            break;
        case DuringFinish::Stop:
            // The output is finished to its end; the next source is not touched.
            EXPECT_EQ(eventsAtWaits.size(), 4u);
            EXPECT_EQ(opens, std::vector<std::string>{"Open /v/a.avi"});
            EXPECT_EQ(main().lstFiles.itemState(0), ui::ItemState::Converted);
            EXPECT_EQ(main().lstFiles.itemState(1), ui::ItemState::None);
            EXPECT_EQ(Status(), "Conversion Completed... 1 converted, 0 skipped, 0 failed");
            ExpectIdle();
            break;
        case DuringFinish::CloseBox:
        case DuringFinish::SessionEnd:
            // The run left right after the events that ended it, with the file complete.
            EXPECT_EQ(eventsAtWaits.size(), 2u);
            EXPECT_EQ(opens, std::vector<std::string>{"Open /v/a.avi"});
            EXPECT_EQ(output.calls.back(), "Close");
            EXPECT_EQ(Matching(output.calls, "Create").size(), 1u);
            EXPECT_TRUE(platform.ended);
            EXPECT_EQ(platform.calls.back(), "endProgram");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishingOutput,
                         ::testing::Values(FinishCase{"NothingHappens", DuringFinish::Nothing},
                                           FinishCase{"StopClicked", DuringFinish::Stop},
                                           FinishCase{"WindowClosed", DuringFinish::CloseBox},
                                           FinishCase{"SessionEnded", DuringFinish::SessionEnd}),
                         [](const ::testing::TestParamInfo<FinishCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fw::test
