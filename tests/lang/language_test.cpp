/*
 * Tests how a language file rewrites a window. ApplyLanguageFile walks the form's controls and,
 * for each tagged control of a handled kind, replaces its text with the value stored under the
 * window's name as the section and the tag as the key. ApplyLanguage does the same after locating
 * the file from the program folder. GetLangMessage and GetLangGeneral look up single texts, each
 * with its own fallback. The LanguageState passed in gates the work: while LanguageLoaded is
 * false, windows keep their own texts and messages fall back to their defaults. The path helpers
 * are checked for separator handling and for case-insensitive lookup.
 */
#include "lang/language.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "temp_folder.h"
#include "ui/form.h"

using fw::lang::ApplyLanguage;
using fw::lang::ApplyLanguageFile;
using fw::lang::GetLangGeneral;
using fw::lang::GetLangMessage;
using fw::lang::LanguageFilePath;
using fw::lang::LanguageFolderPath;
using fw::lang::LanguageState;
using fw::test::TempFolder;
using fw::ui::ControlKind;
using fw::ui::Form;

namespace {

// Aggregate order is file name, then loaded flag; these two states differ only in the flag.
const LanguageState kLoaded{"English.ini", true};
const LanguageState kNotLoaded{"English.ini", false};

// A window with one control of each kind the walk treats differently.
struct TestWindow : Form {
    // Every control has its own tag from 1000 to 1011. Because each tag has a distinct value in
    // kTestFile, any wrong lookup shows up as a wrong text. ComboEdit and LinkLabel have values in
    // the file too, which proves that their kind, not a missing key, is what keeps them unchanged.
    TestWindow() : Form("frmTest", "Test") {
        add("mnuItem", ControlKind::MenuItem, "Item", "1000");
        add("chk", ControlKind::CheckBox, "Check", "1001");
        add("cmd", ControlKind::Button, "Button", "1002");
        add("opt", ControlKind::OptionButton, "Option", "1003");
        add("lbl", ControlKind::Label, "Label", "1004");
        add("skn", ControlKind::SkinLabel, "Skin", "1005");
        add("fra", ControlKind::Frame, "Frame", "1006");
        add("txt", ControlKind::TextBox, "Text", "1007");
        add("cmb", ControlKind::ComboEdit, "Combo", "1008");       // other kind: skipped
        add("lnk", ControlKind::LinkLabel, "http://x", "1009");    // other kind: skipped
        add("lblUntagged", ControlKind::Label, "Untagged");        // no tag: never translated
        add("lblMissing", ControlKind::Label, "Missing", "1010");  // key not in the file
        add("lblEmpty", ControlKind::Label, "Empty", "1011");      // empty value
    }
};

// The lines end in CR LF. "=Ohne" has an empty key name that no tag matches. Key 1010 is absent
// and 1011 is empty. The frmOther section repeats 1000 with another value, so reading "Falsch"
// would mean the section had been ignored.
const char* const kTestFile =
    "[frmTest]\r\n"
    "1000=Eintrag\r\n1001=Haken\r\n1002=Knopf\r\n1003=Wahl\r\n1004=Etikett\r\n"
    "1005=Haut\r\n1006=Rahmen\r\n1007=Textfeld\r\n1008=Liste\r\n1009=Verweis\r\n1011=\r\n"
    "=Ohne\r\n"
    "[frmOther]\r\n1000=Falsch\r\n";

// lblMissing keeps the text set at run time because its key is absent. lblEmpty keeps "Empty"
// because an empty value replaces nothing.
TEST(ApplyLanguageFile, ReplacesCaptionsAndTextsOfTaggedControlsWithValues) {
    TempFolder folder;
    const std::string path = folder.write("Deutsch.ini", kTestFile);
    TestWindow form;
    form.control("lblMissing").setText("Set at run time");
    ApplyLanguageFile(form, path, kLoaded);

    const std::pair<const char*, const char*> expected[] = {
        {"mnuItem", "Eintrag"},
        {"chk", "Haken"},
        {"cmd", "Knopf"},
        {"opt", "Wahl"},
        {"lbl", "Etikett"},
        {"skn", "Haut"},
        {"fra", "Rahmen"},
        {"txt", "Textfeld"},
        {"cmb", "Combo"},
        {"lnk", "http://x"},
        {"lblUntagged", "Untagged"},
        {"lblMissing", "Set at run time"},
        {"lblEmpty", "Empty"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(form.control(name).text(), text) << name;
}

// Three separate reasons leave cmd reading "Button": the language is not loaded, the file does not
// exist, and the file has no section for this window.
TEST(ApplyLanguageFile, DoesNothingWithoutALoadedLanguageOrFile) {
    TempFolder folder;
    const std::string path = folder.write("Deutsch.ini", kTestFile);
    TestWindow form;
    ApplyLanguageFile(form, path, kNotLoaded);
    EXPECT_EQ(form.control("cmd").text(), "Button");
    ApplyLanguageFile(form, folder.path() + "/None.ini", kLoaded);
    EXPECT_EQ(form.control("cmd").text(), "Button");

    // A file without the window's section leaves the window in its own texts.
    const std::string other = folder.write("Other.ini", "[frmAbout]\n1002=Knopf\n");
    ApplyLanguageFile(form, other, kLoaded);
    EXPECT_EQ(form.control("cmd").text(), "Button");
}

// The section "FRMSETTINGS" matches the form name "frmSettings", and the blanks around the key and
// the value are dropped. The access-key ampersand is kept exactly as written.
TEST(ApplyLanguageFile, SectionAndKeyMatchWithoutCaseAndBlanks) {
    TempFolder folder;
    const std::string path = folder.write("x.ini", "[FRMSETTINGS]\r\n  1007  =  &Gut  \r\n");
    Form form("frmSettings", "Output Video Settings");
    auto& ok = form.add("Command1", ControlKind::Button, "&Ok", "1007");
    ApplyLanguageFile(form, path, kLoaded);
    EXPECT_EQ(ok.text(), "&Gut");
}

TEST(ApplyLanguageFile, AnErrorEndsTheWalkAndKeepsWhatWasDone) {
    TempFolder folder;
    const std::string path = folder.write("Deutsch.ini", kTestFile);
    TestWindow form;
    // The handler throws as soon as txt's text is changed, which simulates a control that refuses
    // its translation.
    form.control("txt").onChange = [] { throw std::runtime_error("refused"); };
    // lblAfter comes after txt and has a tag present in the file. Its unchanged text shows that
    // the walk stops at the failure instead of skipping the failing control.
    auto& after = form.add("lblAfter", ControlKind::Label, "After", "1004");
    // The exception does not escape, which shows that ApplyLanguageFile catches it.
    EXPECT_NO_THROW(ApplyLanguageFile(form, path, kLoaded));
    EXPECT_EQ(form.control("fra").text(), "Rahmen");  // handled before the failing control
    EXPECT_EQ(after.text(), "After");                 // not reached
}

// GetLangMessage falls back to the default for an empty value, a missing key, a missing file or an
// unloaded language, and it drops the quotes around "Fehler: " while keeping the trailing blank.
// GetLangGeneral takes an integer key, reads [General] without any state, and falls back to
// "Error".
TEST(LanguageLookups, MessagesNeedALoadedLanguageGeneralCaptionsDoNot) {
    TempFolder folder;
    const std::string path =
        folder.write("x.ini",
                     "[MessageBox]\n1003=Ganze Liste?\n1004=\"Fehler: \"\n1005=\n"
                     "[General]\n1000=Halt\n1001=\n");
    EXPECT_EQ(GetLangMessage("1003", "Default", path, kLoaded), "Ganze Liste?");
    EXPECT_EQ(GetLangMessage("1004", "Default", path, kLoaded), "Fehler: ");
    EXPECT_EQ(GetLangMessage("1005", "Default", path, kLoaded), "Default");  // empty value
    EXPECT_EQ(GetLangMessage("1009", "Default", path, kLoaded), "Default");  // missing key
    EXPECT_EQ(GetLangMessage("1003", "Default", folder.path() + "/no.ini", kLoaded), "Default");
    EXPECT_EQ(GetLangMessage("1003", "Default", path, kNotLoaded), "Default");

    EXPECT_EQ(GetLangGeneral(1000, path), "Halt");
    EXPECT_EQ(GetLangGeneral(1001, path), "Error");
    EXPECT_EQ(GetLangGeneral(1002, path), "Error");
    EXPECT_EQ(GetLangGeneral(1000, folder.path() + "/no.ini"), "Error");
}

// Joins the folder, "Language" and the file name with the separator given, whether or not any of
// them exists.
TEST(LanguagePaths, AreBuiltWithTheGivenSeparator) {
    EXPECT_EQ(LanguageFilePath("C:\\FW", "English.ini", '\\'), "C:\\FW\\Language\\English.ini");
    EXPECT_EQ(LanguageFilePath("/no/such/folder", "English.ini", '/'),
              "/no/such/folder/Language/English.ini");
}

// With only language/ENGLISH.INI on disk, both the folder and the file are found without regard to
// case, and the returned path spells them as they are on disk.
TEST(LanguagePaths, FindFolderAndFileWhateverTheirCase) {
    TempFolder folder;
    folder.write("language/ENGLISH.INI", "[General]\n1000=Halt\n");
    EXPECT_EQ(LanguageFolderPath(folder.path()), folder.path() + "/language");
    const std::string path = LanguageFilePath(folder.path(), "English.ini");
    EXPECT_EQ(path, folder.path() + "/language/ENGLISH.INI");
    EXPECT_EQ(GetLangGeneral(1000, path), "Halt");

    // A name that exists as written is taken as written.
    folder.write("language/English.ini", "[General]\n1000=Stop\n");
    EXPECT_EQ(LanguageFilePath(folder.path(), "English.ini"),
              folder.path() + "/language/English.ini");
}

// The lower-case name "deutsch.ini" still finds Language/Deutsch.ini. The window changes only on
// the second call, where the loaded flag is true.
TEST(ApplyLanguage, UsesTheChosenFileBesideTheProgram) {
    TempFolder folder;
    folder.write("Language/Deutsch.ini", kTestFile);
    TestWindow form;
    ApplyLanguage(form, folder.path(), LanguageState{"deutsch.ini", false});
    EXPECT_EQ(form.control("cmd").text(), "Button");
    ApplyLanguage(form, folder.path(), LanguageState{"deutsch.ini", true});
    EXPECT_EQ(form.control("cmd").text(), "Knopf");
}

}  // namespace
