#include <filesystem>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, TheToolbarRunsItsCommandsByNameOnlyWhileTheButtonsAreOn) {
    Start();
    auto& m = main();
    platform.openAnswers.push_back({"/v/a.avi"});
    m.control("Add").click();
    EXPECT_EQ(m.lstFiles.itemCount(), 1);

    m.control("Help").click();
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_EQ(platform.openedUrls[0], "file://" + platform.folder + "/help/index.html");

    m.control("About").click();
    EXPECT_EQ(platform.calls.back(), "showModal frmAbout");
    EXPECT_EQ(program->frmAbout().lblTitle.text(), "KVL Framewright&Decompiler");

    m.ButtonsEnabled = false;  // start-up, a conversion run
    platform.calls.clear();
    for (const char* name : {"Add", "Remove", "Convert", "Decompiler", "Help", "About"}) {
        m.control(name).click();
    }
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_EQ(m.lstFiles.itemCount(), 1);

    m.ButtonsEnabled = true;
    m.lstFiles.setSelected(0, true);
    m.control("Remove").click();
    EXPECT_EQ(m.lstFiles.itemCount(), 0);
    m.control("Remove").click();  // an empty list: nothing happens
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ProgramTest, TheWindowsTakeTheSkinAndTheDialogsTheirTitles) {
    Start();
    EXPECT_EQ(main().look()->name, "Main");
    EXPECT_EQ(main().cmdConvert.look()->name, "DefaultButt");
    auto& settings = program->frmSettingsModel();
    EXPECT_EQ(settings.look()->name, "Small Form");
    EXPECT_EQ(settings.title(), "Output Video Settings");
    program->frmOverWrite();
    EXPECT_EQ(program->frmOverWriteModel().title(), "Confirm Overwriting?!");
    EXPECT_EQ(platform.splashCalls,
              (std::vector<std::string>{"close"}));  // the test folder has no splash picture
}

// Without the skin file the dialogs say so and do not load; the settings window's record is read
// all the same, and the end of the program keeps the stored settings instead of saving the
// window's design values over them.
TEST_F(ProgramTest, WithoutTheSkinFileTheDialogsSaySoAndTheStoredSettingsStay) {
    const fs::path folder = fs::temp_directory_path() / "fw_app_no_skin";
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform.folder = folder.string();
    Store("Start Pos", "20");
    Store("Res Index", "14");
    Store("OutPath", "/stored/out");
    Start();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't load skin file");
    EXPECT_EQ(platform.messages[0].title, "KVL Framewright&Decompiler");
    EXPECT_FALSE(program->frmSettingsModel().loaded());
    EXPECT_EQ(program->settings.StartPos, 20);
    EXPECT_EQ(main().txtOutPath.text(), "/stored/out");
    EXPECT_EQ(main().look(), nullptr);  // the main window stays plain and says nothing

    main().control("About").click();
    EXPECT_EQ(platform.messages.size(), 2u);  // said once, not shown
    EXPECT_FALSE(program->frmAbout().loaded());

    main().txtOutPath.setText("/typed/out");
    main().unload(ui::UnloadMode::CloseBox);
    EXPECT_EQ(Stored("Start Pos"), "20");
    EXPECT_EQ(Stored("Res Index"), "14");
    EXPECT_EQ(Stored("OutPath"), "/typed/out");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace fw::test
