/*
 * Runs a whole program start on the scripted platform and its end through the main window's close
 * request, checking what start-up shows and what shutdown writes to the settings store. Start
 * loads the main window, which reads the store; closeRequested saves nine keys in a fixed order,
 * releases both video-file objects and ends the program. Other cases fill the codec lists from the
 * second fake made, VideoFileOut, and close or reopen the settings window between start and end to
 * show which values then get saved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

using StartupShutdown = ProgramTest;

// Collects the names of the visible frames among rgavi, rgwm, MPEGFrame and RMFrame in that order,
// so one comparison checks the whole set of shown frames.
std::vector<std::string> Visible(const app::FrmMain& m) {
    std::vector<std::string> names;
    for (auto* f : {&m.rgavi, &m.rgwm, &m.MPEGFrame, &m.RMFrame}) {
        if (f->visible()) names.push_back(f->name());
    }
    return names;
}

TEST_F(StartupShutdown, FirstStartWithAnEmptyStoreShowsTheDefaultsAndShutdownWritesThemInOrder) {
    Start();
    auto& m = main();
    // The splash gets its 14 rounds of events before anything else reaches the platform.
    ASSERT_GE(platform.calls.size(), 14u);
    // Counting only the first 14 calls proves they are all doEvents; doEventsCount of 14 then
    // shows no further rounds came later.
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.begin() + 14, "doEvents"), 14);
    EXPECT_EQ(platform.doEventsCount, 14);

    EXPECT_EQ(program->language.LanguageFile, "English.ini");
    EXPECT_EQ(m.txtOutPath.text(), "/home/user/Converted Video");
    EXPECT_TRUE(m.optPath.checked());
    EXPECT_FALSE(m.optSameFolder.checked());
    EXPECT_TRUE(m.optToAvi.checked());
    // With the AVI option checked, only the AVI frame is shown.
    EXPECT_EQ(Visible(m), std::vector<std::string>{"rgavi"});
    EXPECT_EQ(m.cmbFramerateAVI.text(), "23.97");
    EXPECT_EQ(m.cmbFramerateMPEG.text(), "29.97");
    EXPECT_EQ(m.cmbVideoBitrateMPEG.text(), "1150");
    EXPECT_EQ(m.cmbAudioBitrateMPEG.text(), "128");
    EXPECT_TRUE(m.optPCM.checked());
    EXPECT_TRUE(m.rbMPEG1.checked());
    EXPECT_EQ(m.InputFileType, -1);
    EXPECT_EQ(m.SourceDuration, 0);
    EXPECT_TRUE(m.ButtonsEnabled);
    EXPECT_FALSE(m.Converting);
    EXPECT_FALSE(m.StopRequested);
    EXPECT_FALSE(m.Timer1.enabled());
    EXPECT_EQ(m.Timer1.interval(), 1000);
    EXPECT_EQ(m.StatusBar1.panels().size(), 4u);
    EXPECT_EQ(program->appTitle, "KVL Framewright&Decompiler");

    const auto& s = program->settings;
    EXPECT_TRUE(s.ConvertVideo);
    EXPECT_TRUE(s.ConvertAudio);
    EXPECT_EQ(s.StartPos, 0);
    EXPECT_EQ(s.StopPos, 100);
    EXPECT_EQ(s.ResIndex, 15);
    EXPECT_EQ(s.FrameWidth, 0);
    EXPECT_EQ(s.FrameHeight, 0);
    // The settings window is loaded during start-up but left hidden.
    EXPECT_TRUE(program->frmSettingsModel().loaded());
    EXPECT_FALSE(program->frmSettingsModel().visible());
    EXPECT_TRUE(platform.store.writes.empty());  // start-up only reads

    m.closeRequested();
    // The settings window shows a stored width of 0 as "10", and that is what is saved.
    EXPECT_EQ(
        platform.store.writes,
        (std::vector<std::string>{"Convert Video=1", "Convert Audio=1", "Start Pos=0",
                                  "Stop Pos=100", "Res Index=15", "Width=10", "Height=10",
                                  "OutPath=/home/user/Converted Video", "Language=English.ini"}));
    // Ending the program is the last platform call, after every store write.
    EXPECT_EQ(platform.calls.back(), "endProgram");
    EXPECT_FALSE(m.VideoFileIn);
    EXPECT_FALSE(m.VideoFileOut);
    // Shutdown leaves no video-file objects and unloads the settings window.
    EXPECT_FALSE(program->frmSettingsModel().loaded());
}

TEST_F(StartupShutdown, AFilledStoreIsRestoredAndVideoConversionIsSwitchedOnAgain) {
    Store("Convert Video", "0");
    Store("Convert Audio", "0");
    Store("Start Pos", "20");
    Store("Stop Pos", "80");
    Store("Res Index", "14");
    Store("Width", "640");
    Store("Height", "360");
    Store("OutPath", "/data/out");
    Start();
    const auto& s = program->settings;
    auto& w = program->frmSettingsModel();
    // A stored Convert Video of 0 still comes back true, both in the settings and in the chv box,
    // while Convert Audio keeps its stored false.
    EXPECT_TRUE(s.ConvertVideo);
    EXPECT_TRUE(w.chv.checked());
    EXPECT_FALSE(s.ConvertAudio);
    EXPECT_FALSE(w.cha.checked());
    EXPECT_EQ(s.ResIndex, 14);
    EXPECT_EQ(s.FrameWidth, 640);
    EXPECT_EQ(s.FrameHeight, 360);
    // With Res Index 14 and a stored size, the combo reads "Custom..." and the width box is
    // enabled and filled.
    EXPECT_EQ(w.ComboFrameSize.text(), "Custom...");
    EXPECT_TRUE(w.txtFrameWidth.enabled());
    EXPECT_EQ(w.txtFrameWidth.text(), "640");
    EXPECT_EQ(w.txtFrameHeight.text(), "360");
    EXPECT_EQ(w.txtStartPosition.text(), "20");
    EXPECT_EQ(w.txtStopPosition.text(), "80");
    EXPECT_EQ(main().txtOutPath.text(), "/data/out");

    main().closeRequested();
    // The restored true is what gets saved, so the stored 0 is replaced by 1.
    EXPECT_EQ(Stored("Convert Video"), "1");
    EXPECT_EQ(Stored("Convert Audio"), "0");
    EXPECT_EQ(Stored("Res Index"), "14");
    EXPECT_EQ(Stored("Width"), "640");
    EXPECT_EQ(Stored("OutPath"), "/data/out");
    EXPECT_EQ(Stored("Language"), "English.ini");  // written also when unchanged
}

TEST_F(StartupShutdown, CodecListsAreFilledInTheComponentsOrderAndTheFirstOfEachIsSelectedAgain) {
    Start();
    auto& m = main();
    // Each codec list holds the entries of the output fake, in its order.
    EXPECT_EQ(m.cmbAVICodecs.items(), out().aviCodecs);
    EXPECT_EQ(m.cmbWMVCodecs.items(), out().wmvProfiles);
    EXPECT_EQ(m.cmbRMCodecs.items(), out().rmCodecs);
    for (auto* list : {&m.cmbAVICodecs, &m.cmbWMVCodecs, &m.cmbRMCodecs}) {
        EXPECT_EQ(list->listIndex(), 0) << list->name();
    }
    // Each component's entries are selected one after another and then the first again, which is
    // why every list ends at index 0; AVI comes first, then WMV, then RM.
    EXPECT_EQ(out().selections,
              (std::vector<std::string>{"avi 1", "avi 2", "avi 1", "wmv 1", "wmv 2", "wmv 3",
                                        "wmv 1", "rm 1", "rm 2", "rm 3", "rm 1"}));
    EXPECT_TRUE(made.at(0)->selections.empty());  // VideoFileIn is not asked
    // The second fake made is the one the main window keeps as VideoFileOut.
    EXPECT_EQ(m.VideoFileOut.get(), &out());
}

TEST_F(StartupShutdown, AComponentWithoutCodecsLeavesTheListsEmptyAndUnselected) {
    prepare = [](ScriptedVideoFile& f) {
        f.aviCodecs.clear();
        f.wmvProfiles.clear();
        f.rmCodecs.clear();
    };
    Start();
    auto& m = main();
    for (auto* list : {&m.cmbAVICodecs, &m.cmbWMVCodecs, &m.cmbRMCodecs}) {
        EXPECT_EQ(list->itemCount(), 0) << list->name();
        // With no entries nothing is selected, so each list index stays -1 and the component is
        // never asked to select.
        EXPECT_EQ(list->listIndex(), -1) << list->name();
    }
    EXPECT_TRUE(out().selections.empty());
}

TEST_F(StartupShutdown, AFolderTypedAfterTheSettingsWindowWasClosedWithItsCloseBoxIsSaved) {
    Store("OutPath", "/stored");
    Start();
    auto& settings = program->frmSettingsModel();
    settings.txtStartPosition.setText("30");
    settings.closeRequested();  // unloads: the edit is dropped, nothing saved
    EXPECT_FALSE(settings.loaded());
    main().txtOutPath.setText("/typed");

    main().closeRequested();  // saving loads the window again from the record
    EXPECT_EQ(Stored("OutPath"), "/typed");
    // The 30 typed before the close box is lost; the reload shows the record's 0, and that is
    // saved.
    EXPECT_EQ(Stored("Start Pos"), "0");
    EXPECT_EQ(platform.calls.back(), "endProgram");
}

TEST_F(StartupShutdown, ReopeningTheClosedSettingsWindowKeepsTheTypedFolder) {
    Start();
    program->frmSettingsModel().closeRequested();
    main().txtOutPath.setText("/typed");
    // The video settings button loads the settings window again and shows it modally; loading does
    // not put the record's folder over the typed one.
    main().cmdVideoSett.click();
    EXPECT_TRUE(program->frmSettingsModel().loaded());
    EXPECT_EQ(main().txtOutPath.text(), "/typed");
    EXPECT_EQ(platform.calls.back(), "showModal frmSettings");
}

TEST_F(StartupShutdown, ClosingDuringAConversionSavesAndEndsWithoutAsking) {
    Start();
    main().Converting = true;
    // With Converting set, closing asks nothing, saves all nine keys and ends the program.
    main().closeRequested();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.store.writes.size(), 9u);
    EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace fw::test
