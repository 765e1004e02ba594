/*
 * Tests choosing the interface language. The fixture builds a program folder holding the shipped
 * English files and a small "Test" language, then points platform.folder at it. A language stored
 * before Start labels the windows at start-up. Picking an entry in ImageCombo1 relabels every
 * loaded window at once but writes nothing to the store; the choice is written only when the main
 * window closes. A stored language whose file is missing leaves LanguageLoaded false, hides the
 * language frame and falls back to English.ini with the built-in captions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// A program folder holding the shipped English language and a second language "Test".
class LanguageChoice : public ProgramTest {
  protected:
    void SetUp() override {
        // The folder name uses the test's source line, so each test gets its own folder.
        folder = fs::temp_directory_path() /
                 ("fw_app_language_" +
                  std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Language");
        const fs::path shipped = fs::path(FW_RESOURCE_DIR) / "Language";
        fs::copy_file(shipped / "English.ini", folder / "Language" / "English.ini");
        fs::copy_file(shipped / "English.bmp", folder / "Language" / "English.bmp");
        fs::copy_file(shipped / "English.bmp", folder / "Language" / "Test.bmp");
        // Test.ini holds only four keys: frmMain 1023 relabels cmdVideoSett (its tag), frmSettings
        // 1007 relabels Command1, and the General keys supply the convert-button captions. All
        // other text keeps its English value.
        std::ofstream(folder / "Language" / "Test.ini")
            << "[frmMain]\n1023=Settings T\n[frmSettings]\n1007=&Yes T\n"
               "[General]\n1000=Halt T\n1001=Go T\n";
        // The skin file is copied too, because platform.folder is switched to this folder and the
        // program then reads from it.
        fs::copy_file(fs::path(FW_TEST_PROGRAM_DIR) / "FWSkin.skn", folder / "FWSkin.skn");
        platform.folder = folder.string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(LanguageChoice, TheStoredLanguageLabelsTheWindowsAndAPickRelabelsThemAtOnce) {
    // Stored before Start, so start-up reads it.
    Store("Language", "Test.ini");
    Start();
    auto& m = main();
    auto& settings = program->frmSettingsModel();
    EXPECT_TRUE(program->language.LanguageLoaded);
    // Languages are listed by file name without the .ini, English first.
    EXPECT_EQ(m.ImageCombo1.items(), (std::vector<std::string>{"English", "Test"}));
    EXPECT_EQ(m.ImageCombo1.text(), "Test");
    EXPECT_TRUE(m.Frame6.visible());
    EXPECT_EQ(m.cmdVideoSett.text(), "Settings T");
    EXPECT_EQ(m.cmdConvert.text(), "Go T");
    EXPECT_EQ(settings.Command1.text(), "&Yes T");

    // Index 0 is English. The captions change straight away, which the following checks confirm.
    m.ImageCombo1.setListIndex(0);
    EXPECT_EQ(program->language.LanguageFile, "English.ini");
    EXPECT_EQ(m.cmdVideoSett.text(), "Video Settings");
    EXPECT_EQ(m.cmdConvert.text(), "&Convert >>");
    EXPECT_EQ(settings.Command1.text(), "&Ok");
    EXPECT_TRUE(platform.store.writes.empty());  // the choice is saved at shutdown only

    // Converting is set directly and applyLanguage is run again, so cmdConvert takes the caption
    // used during a run instead of the convert caption.
    m.Converting = true;  // a run shows the stop caption
    m.applyLanguage();
    EXPECT_EQ(m.cmdConvert.text(), "Stop");

    // Closing the main window is what writes the language choice to the store.
    m.closeRequested();
    EXPECT_EQ(Stored("Language"), "English.ini");
}

TEST_F(LanguageChoice, PickingAShippedLanguageRelabelsEveryLoadedWindow) {
    const fs::path shipped = fs::path(FW_RESOURCE_DIR) / "Language";
    // The German files must be in the folder before Start so that the combo lists German.
    for (const char* file : {"German.ini", "German.bmp"}) {
        fs::copy_file(shipped / file, folder / "Language" / file);
    }
    Start();
    auto& m = main();
    // These accessors bring the overwrite and extraction windows into a loaded, hidden state, so
    // the test can check that hidden windows are relabelled too.
    auto& overwrite = program->frmOverWrite();  // loaded by an earlier batch, now hidden
    auto& decompile = program->frmDecompile();  // loaded by an earlier extraction, now hidden
    auto& settings = program->frmSettingsModel();
    EXPECT_EQ(overwrite.cmdCancel.text(), "&Cancel");

    const auto items = m.ImageCombo1.items();
    const auto german = std::find(items.begin(), items.end(), "German");
    ASSERT_NE(german, items.end());
    // The index is looked up by name because the list position of German is not fixed here.
    m.ImageCombo1.setListIndex(static_cast<int>(german - items.begin()));
    EXPECT_EQ(program->language.LanguageFile, "German.ini");
    EXPECT_EQ(m.cmdConvert.text(), "&Umwandeln >>");
    EXPECT_EQ(m.Frame6.text(), "Sprache");
    EXPECT_EQ(settings.Command2.text(), "&Abbrechen");
    EXPECT_EQ(overwrite.cmdCancel.text(), "&Abbrechen");
    EXPECT_EQ(overwrite.Command2.text(), "Ü&berschreiben");
    EXPECT_EQ(decompile.cmdClose.text(), "&Schließen");

    // A settings window closed with its close box is loaded again and re-labelled.
    settings.closeRequested();
    ASSERT_FALSE(settings.loaded());
    m.ImageCombo1.setListIndex(
        static_cast<int>(std::find(items.begin(), items.end(), "English") - items.begin()));
    EXPECT_EQ(program->language.LanguageFile, "English.ini");
    EXPECT_TRUE(settings.loaded());
    EXPECT_EQ(settings.Command2.text(), "&Cancel");
    EXPECT_EQ(overwrite.cmdCancel.text(), "&Cancel");
    EXPECT_EQ(decompile.cmdClose.text(), "&Close");
    m.closeRequested();
}

TEST_F(LanguageChoice, AStoredLanguageThatIsMissingFallsBackToTheBuiltInTexts) {
    // No Klingon.ini exists in the folder, so loading fails.
    Store("Language", "Klingon.ini");
    Start();
    auto& m = main();
    EXPECT_FALSE(program->language.LanguageLoaded);
    EXPECT_EQ(program->language.LanguageFile, "English.ini");
    EXPECT_FALSE(m.Frame6.visible());
    EXPECT_EQ(m.cmdVideoSett.text(), "Video Settings");
    EXPECT_EQ(m.cmdConvert.text(), "&Convert >>");  // the General captions still come from it
    m.closeRequested();
    // The stored value is replaced with the fallback when the window closes.
    EXPECT_EQ(Stored("Language"), "English.ini");
}

}  // namespace
}  // namespace fw::test
