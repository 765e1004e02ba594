/*
 * Tests FrmAbout, built over a scripted platform and a set of hooks. The hooks supply the
 * application title and the skin file path, and apply a language file to the form. Loading happens
 * through applyLanguage or load. It fills the title and version labels and skins the window; a
 * missing skin file instead reports a message and leaves the form unloaded. The tests also cover
 * the OK button closing the form, the web label opening a URL, and the system-information button
 * choosing between two registered entries, the platform's own tool, or an "unavailable" message.
 */
#include "shell/frm_about.h"

#include <gtest/gtest.h>

#include "common/version.h"
#include "lang/language.h"
#include "tests/lang/temp_folder.h"
#include "tests/support/scripted_platform.h"

namespace fw::shell {
namespace {

class About : public ::testing::Test {
  protected:
    // Each hook captures this, so setting skinFile or languageFile in a test before building
    // FrmAbout changes what the hooks return when the form calls them.
    FrmAbout::Hooks hooks() {
        FrmAbout::Hooks h;
        h.appTitle = [] { return std::string("KVL Framewright&Decompiler"); };
        h.skinFile = [this] { return skinFile; };
        h.applyLanguageFile = [this](ui::Form& form) {
            lang::ApplyLanguageFile(form, languageFile, language);
        };
        return h;
    }
    test::ScriptedPlatform platform;
    std::string skinFile = std::string(FW_TEST_PROGRAM_DIR) + "/FWSkin.skn";
    std::string languageFile;
    lang::LanguageState language;
};

TEST_F(About, LoadShowsTheTitleAndTheVersionAndSkinsTheWindow) {
    EXPECT_EQ(FrmAbout::VersionText(1, 4, 4), "Version 1.4.0.4");
    EXPECT_EQ(FrmAbout::VersionText(10, 0, 12), "Version 10.0.0.12");
    FrmAbout about(platform, hooks());
    EXPECT_EQ(about.caption(), "About");
    about.applyLanguage();  // the opener's applyLanguage loads it
    ASSERT_TRUE(about.loaded());
    EXPECT_EQ(about.lblTitle.text(), "KVL Framewright&Decompiler");
    EXPECT_EQ(about.lblVersion.text(),
              FrmAbout::VersionText(kVersionMajor, kVersionMinor, kVersionPatch));
    EXPECT_EQ(about.title(), "ABOUT");
    EXPECT_EQ(about.look()->name, "Small Form");
    EXPECT_EQ(about.cmdOK.look()->name, "DefaultButt");
    EXPECT_NE(about.lblDisclaimer.text().find("Unauthorized reproduction"), std::string::npos);
    EXPECT_TRUE(platform.messages.empty());

    about.cmdOK.click();
    EXPECT_FALSE(about.loaded());
}

TEST_F(About, ALanguageFileReplacesTheVersionAndTheButtons) {
    test::TempFolder folder;
    // Keys 1001 and 1004 under [frmAbout] replace the version text and the OK caption. The title
    // has no entry and keeps the text from the appTitle hook.
    languageFile = folder.write("Test.ini", "[frmAbout]\n1001=Ausgabe 7\n1004=Gut\n");
    // With LanguageLoaded set, ApplyLanguageFile reads languageFile for this form; the test sets
    // it by hand.
    language.LanguageLoaded = true;
    FrmAbout about(platform, hooks());
    about.applyLanguage();
    EXPECT_EQ(about.lblVersion.text(), "Ausgabe 7");
    EXPECT_EQ(about.cmdOK.text(), "Gut");
    EXPECT_EQ(about.lblTitle.text(), "KVL Framewright&Decompiler");
}

TEST_F(About, WithoutTheSkinFileItSaysSoAndDoesNotOpen) {
    skinFile = "/nowhere/FWSkin.skn";
    FrmAbout about(platform, hooks());
    // Opening modally triggers the load, which finds no skin file, reports it under the app title
    // and leaves the form unloaded.
    platform.showModal(about, nullptr);
    EXPECT_FALSE(about.loaded());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't load skin file");
    EXPECT_EQ(platform.messages[0].title, "KVL Framewright&Decompiler");
}

TEST_F(About, TheWebAddressOpensInTheBrowser) {
    FrmAbout about(platform, hooks());
    about.load();
    about.lblWebSite.click();
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{FrmAbout::kWebSite});
}

TEST_F(About, SystemInfoStartsTheRegisteredToolOrThePlatformsOrSaysThereIsNone) {
    // Each key string joins a registry path and a value name with '|'; they are the two places
    // ScriptedPlatform.machineValues is searched for the tool.
    const std::string first = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
    const std::string second = "SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";
    test::TempFolder folder;
    folder.write("MSINFO32.EXE", "");
    const struct {
        const char* what;
        std::map<std::string, std::string> values;
        bool platformTool;
        bool startSucceeds;
        std::vector<std::string> started;
        bool message;
    } rows[] = {
        {"the first entry",
         {{first, std::string("C:\\msinfo32.exe\0junk", 20)}},
         false,
         true,
         {"C:\\msinfo32.exe"},
         false},
        {"the first entry, the tool fails",
         {{first, "C:\\x.exe"}},
         false,
         false,
         {"C:\\x.exe"},
         true},
        {"only the second, tool there",
         {{second, folder.path()}},
         false,
         true,
         {folder.path() + "/MSINFO32.EXE"},
         false},
        {"only the second, tool missing", {{second, "/nowhere"}}, true, true, {}, true},
        {"no entries, the desktop's tool", {}, true, true, {}, false},
        {"no entries, no tool", {}, false, true, {}, true},
    };
    // Each row gets its own ScriptedPlatform, so entries, started programs and messages never
    // carry over between rows.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        test::ScriptedPlatform p;
        p.machineValues = row.values;
        p.systemInformation = row.platformTool;
        p.startSucceeds = row.startSucceeds;
        FrmAbout about(p, hooks());
        about.load();
        about.cmdSysInfo.click();
        EXPECT_EQ(p.startedPrograms, row.started);
        ASSERT_EQ(p.messages.size(), row.message ? 1u : 0u);
        if (row.message) {
            EXPECT_EQ(p.messages[0].text, "System Information Is Unavailable At This Time");
            EXPECT_EQ(p.messages[0].buttons, ui::MsgButtons::Ok);
        }
        // Every outcome, including a failed start or the message, leaves the About box loaded.
        EXPECT_TRUE(about.loaded());  // the About box stays open
    }
}

}  // namespace
}  // namespace fw::shell
