/*
 * Tests the language picker. FillLanguageList looks in the Language folder beside the program,
 * records in LanguageState whether the chosen file can be used, fills the image combo with one
 * entry per language that has a flag bitmap, and shows or hides the frame that holds it.
 * PickLanguage turns a later selection back into a file name. Each fill test writes files into a
 * TempFolder, builds a Picker and calls fill. It then checks the combo, the state, the frame's
 * visibility and the messages that ScriptedPlatform recorded. BitmapProblem, which decides whether
 * a flag can be used, is driven through a table of damaged copies of TinyBitmap.
 */
#include "lang/language_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/bitmap_check.h"
#include "temp_folder.h"
#include "tests/support/scripted_platform.h"
#include "ui/form.h"

using fw::lang::BitmapProblem;
using fw::lang::FillLanguageList;
using fw::lang::LanguageState;
using fw::lang::PickLanguage;
using fw::test::ScriptedPlatform;
using fw::test::TempFolder;
using fw::test::TinyBitmap;
using fw::ui::Control;
using fw::ui::ControlKind;
using fw::ui::Form;

namespace {

// Title handed to FillLanguageList as the caption for any error box; the broken-flag test expects
// it on the message unchanged.
const char* const kTitle = "KVL Framewright&Decompiler";

// The picker's part of the main window, filled from a temp program folder.
struct Picker {
    Form form{"frmMain", "Framewright&Decompiler"};
    // The combo's initialiser takes frame6 as its parent, and members are initialised in
    // declaration order, so frame6 must stay declared above combo.
    Control& frame6 = form.add("Frame6", ControlKind::Frame, "Language", "1024");
    Control& combo = form.add("ImageCombo1", ControlKind::ImageCombo, "", "", &frame6);
    // Message boxes are recorded in platform.messages instead of being shown, which lets a test
    // assert that nothing was reported.
    ScriptedPlatform platform;
    LanguageState state;

    // The chosen file is set before the call because FillLanguageList reads state.LanguageFile to
    // decide which entry to select and whether the language counts as loaded.
    void fill(const std::string& programFolder, const std::string& languageFile) {
        state.LanguageFile = languageFile;
        FillLanguageList(combo, frame6, state, platform, programFolder, kTitle);
    }
};

// Deutsch.ini has no bitmap and readme.txt is not an .ini file, so only English is offered. Its
// item points to image 1, the first flag added, so image indexes start at 1 rather than 0.
TEST(FillLanguageList, OffersOnlyLanguagesWithAFlagAndSelectsTheChosenOne) {
    TempFolder folder;
    const std::string flag = folder.write("Language/English.bmp", TinyBitmap());
    folder.write("Language/English.ini", "[General]\n");
    folder.write("Language/Deutsch.ini", "[General]\n");  // no flag: not offered
    folder.write("Language/readme.txt", "");
    Picker p;
    int picks = 0;
    // Counts click events, to show that setting the list index during the fill does not fire the
    // handler that a user's pick would fire.
    p.combo.onClick = [&] { ++picks; };
    p.fill(folder.path(), "English.ini");

    EXPECT_EQ(p.combo.images(), std::vector<std::string>{flag});
    EXPECT_EQ(p.combo.items(), std::vector<std::string>{"English"});
    EXPECT_EQ(p.combo.itemImages(), std::vector<int>{1});
    EXPECT_EQ(p.combo.listIndex(), 0);
    EXPECT_TRUE(p.state.LanguageLoaded);
    EXPECT_EQ(p.state.LanguageFile, "English.ini");
    EXPECT_TRUE(p.frame6.visible());
    EXPECT_TRUE(p.platform.messages.empty());
    EXPECT_EQ(picks, 0);  // selecting at start-up is no pick by the user
}

// The folder is named in lower case and the extensions are mixed case, yet both are found. The
// chosen "francais.ini" matches Francais.INI without regard to case, while the item keeps the name
// as written on disk.
TEST(FillLanguageList, FindsCapitalExtensionsAndShowsTheNameAsWritten) {
    TempFolder folder;
    folder.write("language/Francais.BMP", TinyBitmap());
    folder.write("language/Francais.INI", "");
    folder.write("language/English.Bmp", TinyBitmap());
    folder.write("language/English.ini", "");
    Picker p;
    p.fill(folder.path(), "francais.ini");
    EXPECT_EQ(p.combo.items(), (std::vector<std::string>{"English", "Francais"}));
    EXPECT_EQ(p.combo.itemImages(), (std::vector<int>{1, 2}));  // flags in name order
    EXPECT_EQ(p.combo.text(), "Francais");
    EXPECT_TRUE(p.state.LanguageLoaded);
}

// The chosen file exists but has no flag, so it cannot appear in the list. The language is still
// loaded and its name kept, but nothing is selected (index -1) and the frame stays visible.
TEST(FillLanguageList, AChosenLanguageWithoutFlagIsUsedButNotSelected) {
    TempFolder folder;
    folder.write("Language/English.bmp", TinyBitmap());
    folder.write("Language/English.ini", "");
    folder.write("Language/Deutsch.ini", "");
    Picker p;
    p.fill(folder.path(), "Deutsch.ini");
    EXPECT_EQ(p.combo.items(), std::vector<std::string>{"English"});
    EXPECT_EQ(p.combo.listIndex(), -1);
    EXPECT_TRUE(p.state.LanguageLoaded);
    EXPECT_EQ(p.state.LanguageFile, "Deutsch.ini");
    EXPECT_TRUE(p.frame6.visible());
}

// Whether other languages exist or the folder is empty, a missing chosen file hides the frame,
// resets the file to English.ini and leaves the language unloaded, with no message. A program
// folder with no Language folder at all also leaves the combo with no items and no images.
TEST(FillLanguageList, WithoutTheChosenFileHidesThePickerAndFallsBackToEnglish) {
    TempFolder withFiles;
    withFiles.write("Language/English.bmp", TinyBitmap());
    withFiles.write("Language/English.ini", "");
    TempFolder empty;
    for (const std::string& programFolder : {withFiles.path(), empty.path()}) {
        Picker p;
        p.fill(programFolder, "Klingon.ini");
        EXPECT_FALSE(p.frame6.visible()) << programFolder;
        EXPECT_EQ(p.state.LanguageFile, "English.ini");
        EXPECT_FALSE(p.state.LanguageLoaded);
        EXPECT_TRUE(p.platform.messages.empty());
    }
    Picker noFolder;
    noFolder.fill(empty.path() + "/missing", "English.ini");
    EXPECT_FALSE(noFolder.frame6.visible());
    EXPECT_TRUE(noFolder.combo.items().empty());
    EXPECT_TRUE(noFolder.combo.images().empty());
}

TEST(FillLanguageList, ABrokenFlagReportsAndStopsTheBuilding) {
    TempFolder folder;
    folder.write("Language/Broken.bmp", "BM not really a picture");
    folder.write("Language/English.bmp", TinyBitmap());
    // The [MessageBox] entry 1004 in this file holds other text, so the expected message shows
    // that the file's text is not used while the language is unloaded.
    folder.write("Language/English.ini", "[MessageBox]\n1004=Sprachfehler: \n");
    Picker p;
    p.fill(folder.path(), "English.ini");
    ASSERT_EQ(p.platform.messages.size(), 1u);
    const auto& m = p.platform.messages[0];
    // The language is not loaded yet, so the built-in text stands before the description.
    EXPECT_EQ(m.text, "Error in Language Files: Invalid picture: file too short (Broken.bmp)");
    EXPECT_EQ(m.title, kTitle);
    EXPECT_EQ(m.buttons, fw::ui::MsgButtons::Ok);
    // The whole list stays empty, so English is not offered even though its own flag is valid.
    EXPECT_TRUE(p.combo.items().empty());
    EXPECT_TRUE(p.combo.images().empty());
    EXPECT_FALSE(p.state.LanguageLoaded);
    EXPECT_TRUE(p.frame6.visible());  // the building stopped before the hiding step
    EXPECT_EQ(p.state.LanguageFile, "English.ini");
}

// With nothing picked, PickLanguage returns false and leaves English.ini in place. After index 1
// is selected, the item text "Deutsch" plus ".ini" becomes the file, and LanguageLoaded is left as
// it was.
TEST(PickLanguage, TakesThePickedEntryAsTheLanguageFile) {
    Form form("frmMain", "");
    auto& combo = form.add("ImageCombo1", ControlKind::ImageCombo);
    LanguageState state;
    EXPECT_FALSE(PickLanguage(combo, state));  // nothing picked
    EXPECT_EQ(state.LanguageFile, "English.ini");
    combo.addItem("English", 1);
    combo.addItem("Deutsch", 2);
    combo.setListIndex(1);
    EXPECT_TRUE(PickLanguage(combo, state));
    EXPECT_EQ(state.LanguageFile, "Deutsch.ini");
    EXPECT_FALSE(state.LanguageLoaded);  // kept from start-up
}

// Returns a copy of bytes with the single byte at `at` replaced, so that one header field of
// TinyBitmap can be damaged at a time.
std::string WithByte(std::string bytes, std::size_t at, unsigned char value) {
    bytes.replace(at, 1, 1, static_cast<char>(value));
    return bytes;
}

TEST(BitmapProblem, AcceptsReadableBitmapsOnly) {
    TempFolder folder;
    const std::string good = TinyBitmap();
    struct Case {
        const char* what;
        std::string bytes;
        std::string problem;
    };
    // The offsets follow TinyBitmap's little-endian layout: bytes 2 to 5 hold the file size (70),
    // 10 to 13 the pixel offset (54), 14 the header size (40), 18 the width, 22 the height and 28
    // the bit depth. Writing FE FF FF FF at 22 gives a height of -2, which is a valid
    // bottom-up-free top-down image. Setting byte 3 to 0x10 declares 0x1046 bytes; setting byte 11
    // to 0x10 moves the pixel offset to 0x1036. Dropping the last 4 bytes leaves 66 of the
    // declared 70.
    const Case cases[] = {
        {"a small 24-bit bitmap", good, ""},
        {"top-down rows",
         WithByte(WithByte(WithByte(WithByte(good, 22, 0xFE), 23, 0xFF), 24, 0xFF), 25, 0xFF), ""},
        {"empty file", "", "Invalid picture: file too short"},
        {"not a bitmap", "GIF89a" + good.substr(6), "Invalid picture: not a bitmap"},
        {"unknown header size", WithByte(good, 14, 41), "Invalid picture: unknown header"},
        {"zero width", WithByte(good, 18, 0), "Invalid picture: empty size"},
        {"odd colour depth", WithByte(good, 28, 7), "Invalid picture: unknown colour depth"},
        {"declared larger than the file", WithByte(good, 3, 0x10),
         "Invalid picture: file is truncated"},
        {"pixel rows missing", good.substr(0, good.size() - 4),
         "Invalid picture: file is truncated"},
        {"pixel data outside the file", WithByte(good, 11, 0x10),
         "Invalid picture: pixel data outside the file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own numbered file, so no case reads another case's bytes.
        const std::string path = folder.write("f" + std::to_string(n++) + ".bmp", c.bytes);
        EXPECT_EQ(BitmapProblem(path), c.problem) << c.what;
    }
    // A file that does not exist yields some non-empty problem text; the exact wording is not
    // pinned down here.
    EXPECT_NE(BitmapProblem(folder.path() + "/none.bmp"), "");
}

}  // namespace
