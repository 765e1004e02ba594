#include "shell/skin_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/lang/temp_folder.h"

namespace fw::shell {
namespace {

constexpr const char* kHead = "[Skin]\nFormat = 1\nName = T\n";

struct Row {
    const char* what;
    std::string text;
    bool usable;
    // Problems are matched by substring, so a row names only a telling part of the text.
    const char* problem;  // a part of the first problem's text, "" for none at all
    int line;             // the first problem's line
};

TEST(SkinFile, GoodAndBrokenFiles) {
    const Row rows[] = {
        {"a colour for both schemes and a pair",
         std::string(kHead) + "[Look Label]\nText = #123\nBackground = #ffffff, #000000\n", true,
         "", 0},
        {"colour names, case-blind section and property names",
         std::string(kHead) + "[colours]\nInk = #101010, #f0f0f0\n[LOOK DefaultButt]\nTEXT = ink\n",
         true, "", 0},
        {"comments, blank lines, CRLF and a byte-order mark",
         "\xEF\xBB\xBF; skin\r\n\r\n[Skin]\r\nFormat = 1\r\n# x\r\n[Look Frame]\r\nRadius = 6\r\n",
         true, "", 0},
        {"an empty file", "", false, "must start with [Skin]", 0},
        {"a language file", "[frmMain]\n1000=Convert\n", false, "must start with [Skin]", 1},
        {"values before any section", "Format = 1\n[Skin]\n", false, "must start with [Skin]", 1},
        {"no format", "[Skin]\nName = T\n", false, "must say its Format", 0},
        {"a format not read here", "[Skin]\nFormat = 2\n[Look Label]\nText = #000\n", false,
         "format 2 is not read here", 2},
        {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), false,
         "must start with [Skin]", 1},
        {"a line without '='", std::string(kHead) + "[Look Label]\nText #000\n", true,
         "'name = value'", 5},
        {"an unknown property", std::string(kHead) + "[Look Label]\nGlow = #000\n", true,
         "unknown property Glow", 5},
        {"a bad colour", std::string(kHead) + "[Look Label]\nText = #12345\n", true,
         "not a colour: #12345", 5},
        {"an unknown colour name", std::string(kHead) + "[Look Label]\nText = Sky\n", true,
         "not a colour: Sky", 5},
        {"half of a pair missing", std::string(kHead) + "[Look Label]\nText = #000,\n", true,
         "not a colour", 5},
        {"a size out of range", std::string(kHead) + "[Look Frame]\nRadius = 99\n", true,
         "from 0 to 64", 5},
        {"a negative size", std::string(kHead) + "[Look Frame]\nPadding = -1\n", true,
         "from 0 to 64", 5},
        {"a flag that is not yes or no", std::string(kHead) + "[Look Frame]\nBold = maybe\n", true,
         "yes or no", 5},
        {"a missing picture", std::string(kHead) + "[Button Add]\nPicture = none.png\n", true,
         "picture not found: none.png", 5},
        {"a picture elsewhere", std::string(kHead) + "[Button Add]\nPicture = ../add.png\n", true,
         "beside the skin file", 5},
        {"a look given twice", std::string(kHead) + "[Look Label]\nText = #000\n[Look Label]\n",
         true, "given twice", 6},
        {"an unknown section", std::string(kHead) + "[Sound]\nClick = on\n", true,
         "unknown section [Sound]", 4},
        {"a look without a name", std::string(kHead) + "[Look]\n", true, "unknown section", 4},
        {"a section left open", std::string(kHead) + "[Look Label\n", true, "must end with ']'", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Pictures are looked up under /nowhere, so in the picture rows the problem comes from the
        // path itself: a name with no file, or one leading outside the folder.
        const SkinFile skin = ParseSkin(row.text, "/nowhere");
        EXPECT_EQ(skin.usable, row.usable);
        if (!skin.usable) {
            // An unusable skin must keep no looks and no buttons, whatever it managed to read
            // before failing.
            EXPECT_TRUE(skin.looks.empty() && skin.buttons.empty());
        }
        // A usable test file lacks most looks; those problems come last, with line 0.
        const std::string first = skin.problems.empty() ? "" : skin.problems.front().text;
        if (std::string(row.problem).empty()) {
            // With no expected problem, any problems left must be line-0 ones, such as looks the
            // short test file does not define.
            for (const SkinProblem& p : skin.problems) EXPECT_EQ(p.line, 0) << p.text;
        } else {
            ASSERT_FALSE(skin.problems.empty());
            EXPECT_NE(first.find(row.problem), std::string::npos) << first;
            EXPECT_EQ(skin.problems.front().line, row.line);
        }
    }
}

TEST(SkinFile, ValuesKeepTheirSchemesAndAWrongLineLeavesTheRestStanding) {
    const SkinFile skin = ParseSkin(std::string(kHead) +
                                        "[Colours]\nInk = #101010, #f0f0f0\n"
                                        "[Look DefaultButt]\nText = Ink\nBackground = nonsense\n"
                                        "Border = #abc\nRadius = 5\nBold = YES\nTip = Go, now\n",
                                    "/nowhere");
    ASSERT_TRUE(skin.usable);
    auto look = skin.look("DefaultButt");
    ASSERT_TRUE(look);
    // Text = Ink takes both colours of the Ink pair from [Colours]; the second argument of value
    // selects which of the two is returned.
    EXPECT_EQ(look->value("Text", false), "#101010");
    EXPECT_EQ(look->value("Text", true), "#f0f0f0");
    // A single colour serves both schemes, so #abc comes back for the second as well.
    EXPECT_EQ(look->value("Border", true), "#abc");
    // The bad Background line is dropped, leaving it empty, while the later Border, Radius, Bold
    // and Tip lines are still read.
    EXPECT_EQ(look->value("Background", false), "");
    EXPECT_EQ(look->value("Radius", false), "5");
    // Flags are kept in lower case, so YES comes back as yes; the Tip after it keeps its comma
    // rather than being split into a pair.
    EXPECT_EQ(look->value("Bold", false), "yes");
    EXPECT_EQ(look->value("Tip", false), "Go, now");
    EXPECT_EQ(skin.look("defaultbutt"), nullptr);  // a look's name keeps its spelling
}

TEST(SkinFile, ThePicturesOfTheShippedSkinAreFoundBesideIt) {
    // The shipped skin must load without a single problem and define every required look and every
    // toolbar button, each with an existing picture and a tip.
    const std::string folder = FW_RESOURCE_DIR;
    const SkinFile skin = ReadSkinFile(folder + "/FWSkin.skn");
    ASSERT_TRUE(skin.usable);
    for (const SkinProblem& p : skin.problems) ADD_FAILURE() << p.line << ": " << p.text;
    for (const std::string& name : RequiredLooks()) EXPECT_TRUE(skin.look(name)) << name;
    for (const std::string& name : ToolbarButtons()) {
        auto button = skin.button(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(button->value("Picture", true))) << name;
        EXPECT_FALSE(button->value("Tip", false).empty()) << name;
    }
}

TEST(SkinFile, AFileThatCannotBeReadSaysSo) {
    const SkinFile skin = ReadSkinFile("/nowhere/FWSkin.skn");
    EXPECT_FALSE(skin.usable);
    ASSERT_EQ(skin.problems.size(), 1u);
    // A file that cannot be read gives one problem naming the path, and the skin is unusable.
    EXPECT_EQ(skin.problems[0].text, "cannot read /nowhere/FWSkin.skn");
}

TEST(SkinFile, APictureBesideTheSkinIsTakenWithItsFullPath) {
    test::TempFolder folder;
    folder.write("add.png", "png");
    const std::string path =
        folder.write("FWSkin.skn", std::string(kHead) + "[Button Add]\nPicture = add.png\n");
    const SkinFile skin = ReadSkinFile(path);
    ASSERT_TRUE(skin.button("Add"));
    // The relative picture name is turned into the full path in the skin file's folder.
    EXPECT_EQ(skin.button("Add")->value("Picture", false), folder.path() + "/add.png");
}

}  // namespace
}  // namespace fw::shell
