#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// The Decompile command on a started program whose video files hold three frames, with real
// folders in a temporary folder for the frame folders.
class DecompileLaunch : public ProgramTest {
  protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test name, so each test works in its
        // own folder; removing it first clears anything a failed earlier run left there.
        root = fs::temp_directory_path() /
               ("fw-launch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "v");
        source = (root / "v" / "clip.avi").string();
        // Each scripted video file gets three frames: frame k holds the single byte k and the
        // number 40*k (40, 80, 120). The last of these equals videoLength, and frameCount matches
        // the three frames pushed.
        prepare = [](ScriptedVideoFile& file) {
            for (int k = 1; k <= 3; ++k) {
                file.frames.push_back({{static_cast<std::uint8_t>(k)}, 40 * k});
            }
            file.facts.videoLength = 120;
            file.facts.frameCount = 3;
        };
        Start();
        // Only clip.avi is created on disk; other.avi is just a second list entry, used to test
        // the rules on how many sources are selected.
        main().lstFiles.addItem(source);
        main().lstFiles.addItem((root / "v" / "other.avi").string());
        main().lstFiles.setSelected(0, true);
    }
    void TearDown() override { fs::remove_all(root); }

    bool Shown() const {
        // Counts the exact call string, so this is true only if the extraction window was shown
        // modally exactly once; a second showing also makes it false.
        return std::count(platform.calls.begin(), platform.calls.end(), "showModal frmDecompile") ==
               1;
    }

    fs::path root;
    std::string source;
};

TEST_F(DecompileLaunch, ExactlyOneSourceMustBeSelected) {
    // The first pass deselects both entries and the second selects both; each case must give the
    // same plain message with no icon.
    for (bool second : {false, true}) {
        main().lstFiles.setSelected(0, second);
        main().lstFiles.setSelected(1, second);
        main().cmdDecompile.click();
        ASSERT_FALSE(platform.messages.empty());
        EXPECT_EQ(platform.messages.back().text, "Please select one file to be Decompiled");
        EXPECT_EQ(platform.messages.back().icon, ui::MsgIcon::None);
    }
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(program->frmDecompileModel().loaded());
}

TEST_F(DecompileLaunch, FramesGoIntoTheChosenFolderWhichIsCreated) {
    main().optPath.setChecked(true);
    main().txtOutPath.setText((root / "frames").string());
    main().tbDecompiler.click();
    // The frame folder is the source file name plus an underscore, placed inside the chosen output
    // path: clip.avi gives frames/clip.avi_.
    const fs::path folder = root / "frames" / "clip.avi_";
    EXPECT_TRUE(fs::is_directory(folder));
    ASSERT_TRUE(Shown());
    auto& window = program->frmDecompileModel();
    EXPECT_EQ(window.outPath, folder.string());
    EXPECT_EQ(window.Label3.text(), "Decompiling File 1 of 1");
    EXPECT_TRUE(window.bDonotClose);
    EXPECT_TRUE(platform.messages.empty());
    // The window writes into it.
    EXPECT_EQ(made.back()->openedPath, source);
}

TEST_F(DecompileLaunch, AnOutputFolderThatCannotBeMadeStopsTheLaunch) {
    main().optPath.setChecked(true);
    // Two levels of the path are missing. The launch must stop with a message and not show the
    // window, and the program must not begin ending.
    main().txtOutPath.setText((root / "no" / "such" / "frames").string());
    main().cmdDecompile.click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("cannot be created"), std::string::npos);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(program->platform().ending());
}

TEST_F(DecompileLaunch, SourcesOnACdRomAreRefusedOnlyForFramesBesideThem) {
    // The drive type is keyed by the first three characters of the source path. The refusal then
    // applies with optSameFolder, but the same source is accepted once frames go to a separate
    // path.
    platform.driveTypes[source.substr(0, 3)] = ui::DriveCdRom;
    main().optSameFolder.setChecked(true);
    main().cmdDecompile.click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "This operation can't be done check the source file");
    EXPECT_FALSE(Shown());

    main().optPath.setChecked(true);
    main().txtOutPath.setText((root / "frames").string());
    main().cmdDecompile.click();
    EXPECT_TRUE(Shown());
}

TEST_F(DecompileLaunch, AFolderRenamedInTheDialogIsTheOneFramesGoTo) {
    main().optSameFolder.setChecked(true);
    fs::create_directories(root / "v" / "clip.avi_");
    // Runs when the existing-folder dialog is shown: it renames the single listed folder to "kept
    // frames" and clicks Command1. The launch must then create and use that folder, not clip.avi_.
    platform.modalActions["frmOverWrite"] = [](ui::Form& form) {
        auto& dialog = dynamic_cast<convert::FrmOverWrite&>(form);
        dialog.ListView1.editItem(0, "kept frames");
        dialog.Command1.click();
    };
    main().cmdDecompile.click();
    ASSERT_TRUE(Shown());
    const fs::path renamed = root / "v" / "kept frames";
    EXPECT_TRUE(fs::is_directory(renamed));
    EXPECT_EQ(program->frmDecompileModel().outPath, renamed.string());
}

TEST_F(DecompileLaunch, VideoInformationDescribesTheFirstSelectedSource) {
    // Both entries are selected, yet the dialog must open and describe the first one; txtCount
    // reads "3" from the scripted frameCount.
    main().lstFiles.setSelected(1, true);
    main().mnuVidInfo.click();
    auto& dialog = program->frmVideoInfoModel();
    EXPECT_EQ(made.back()->openedPath, source);
    EXPECT_EQ(dialog.txtCount.text(), "3");
    EXPECT_EQ(dialog.txtHasVideo.text(), "True");
    EXPECT_NE(std::find(platform.calls.begin(), platform.calls.end(), "showModal frmVideoInfo"),
              platform.calls.end());
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

TEST_F(DecompileLaunch, WithoutTheSkinFileTheInformationDialogSaysSoAndUnloads) {
    // The failed load must leave the information window unloaded with no video-file object
    // attached.
    platform.folder = root.string();  // no skin file there
    main().mnuVidInfo.click();
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text, "Can't load skin file");
    EXPECT_FALSE(program->frmVideoInfoModel().loaded());
    EXPECT_EQ(program->frmVideoInfoModel().VideoInfo, nullptr);
}

}  // namespace
}  // namespace fw::test
