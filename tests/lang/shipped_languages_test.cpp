// The shipped translations: every language file beside English.ini holds exactly its keys, says
// each text in its own language, is saved in UTF-8, and comes with a flag, so the picker offers
// every one of them. Whoever adds a key to English.ini adds its translation to every file here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lang/bitmap_check.h"
#include "lang/language_list.h"
#include "lang/profile_reader.h"
#include "lang/text_encoding.h"
#include "tests/support/scripted_platform.h"
#include "ui/form.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = FW_RESOURCE_DIR;
const fs::path kLanguageFolder = kProgramFolder / "Language";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The section and key names as written, in file order, by the rules the reader follows: "[name]"
// opens a section, "key=value" gives a key, ';' starts a comment line. Keys written twice are
// listed twice.
std::vector<std::pair<std::string, std::string>> WrittenKeys(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    const auto trim = [](std::string s) {
        const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!s.empty() && blank(s.back())) s.pop_back();
        s.erase(s.begin(), std::find_if(s.begin(), s.end(), [&](char c) { return !blank(c); }));
        return s;
    };
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            keys.emplace_back(section, trim(line.substr(0, equals)));
        }
    }
    return keys;
}

std::vector<fs::path> Translations() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kLanguageFolder)) {
        if (entry.path().extension() == ".ini" && entry.path().stem() != "English") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::size_t CharacterCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(ShippedLanguages, GermanFrenchAndSpanishAreShipped) {
    std::vector<std::string> names;
    for (const auto& file : Translations()) names.push_back(file.stem().string());
    for (const char* name : {"French", "German", "Spanish"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(ShippedLanguages, EveryFileHasExactlyTheKeysOfEnglish) {
    const auto english = WrittenKeys(ReadBytes(kLanguageFolder / "English.ini"));
    const std::set<std::pair<std::string, std::string>> wanted(english.begin(), english.end());
    ASSERT_FALSE(wanted.empty());
    for (const auto& file : Translations()) {
        const std::string name = file.filename().string();
        const auto written = WrittenKeys(ReadBytes(file));
        std::set<std::pair<std::string, std::string>> seen;
        for (const auto& key : written) {
            EXPECT_TRUE(seen.insert(key).second)
                << name << " writes [" << key.first << "] " << key.second << " twice";
            EXPECT_TRUE(wanted.count(key)) << name << " has [" << key.first << "] " << key.second
                                           << ", which English.ini does not have";
        }
        for (const auto& key : wanted) {
            EXPECT_TRUE(seen.count(key)) << name << " lacks [" << key.first << "] " << key.second
                                         << " of English.ini: add its translation to " << name;
        }
    }
}

TEST(ShippedLanguages, EveryTextIsTranslatedAndFitsItsControl) {
    // Words that the translations share with English; every other text that reads as English in
    // a translation is an English line left behind.
    const std::set<std::string> shared = {"OK", "Video", "Audio", "Error: "};
    const auto english = fw::lang::LoadProfileFile((kLanguageFolder / "English.ini").string());
    ASSERT_TRUE(english);
    const auto keys = WrittenKeys(ReadBytes(kLanguageFolder / "English.ini"));
    for (const auto& file : Translations()) {
        const std::string name = file.filename().string();
        const auto translation = fw::lang::LoadProfileFile(file.string());
        ASSERT_TRUE(translation) << name;
        for (const auto& [section, key] : keys) {
            const std::string original = english->value(section, key);
            const std::string text = translation->value(section, key);
            const std::string where = name + " [" + section + "] " + key;
            // An empty English text is one the program fills in itself (the About box's title).
            EXPECT_EQ(text.empty(), original.empty()) << where;
            if (!original.empty() && text == original) {
                EXPECT_TRUE(shared.count(text)) << where << " is still English: " << text;
            }
            EXPECT_LT(CharacterCount(text), fw::lang::kMaxProfileValueLength) << where;
        }
    }
}

TEST(ShippedLanguages, FilesAreUtf8WithCrLfAndEachHasAFlag) {
    for (const auto& file : Translations()) {
        const std::string name = file.filename().string();
        const std::string bytes = ReadBytes(file);
        // Valid UTF-8 without a byte-order mark comes out of the decoding unchanged; any byte
        // read as 8-bit text would have been turned into another character.
        EXPECT_EQ(fw::lang::DecodeTextFile(bytes), bytes) << name << " is not UTF-8";
        EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << name;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << ": bare LF at " << i;
            }
        }
        fs::path flag = file;
        flag.replace_extension(".bmp");
        EXPECT_EQ(fw::lang::BitmapProblem(flag.string()), "") << flag.filename();
    }
}

TEST(ShippedLanguages, ThePickerOffersEveryShippedLanguage) {
    fw::ui::Form form{"frmMain", "Framewright&Decompiler"};
    auto& frame6 = form.add("Frame6", fw::ui::ControlKind::Frame, "Language", "1024");
    auto& combo = form.add("ImageCombo1", fw::ui::ControlKind::ImageCombo, "", "", &frame6);
    fw::test::ScriptedPlatform platform;
    fw::lang::LanguageState state;
    state.LanguageFile = "German.ini";
    fw::lang::FillLanguageList(combo, frame6, state, platform, kProgramFolder.string(), "title");

    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(state.LanguageLoaded);
    auto items = combo.items();
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"English", "French", "German", "Spanish"}));
    EXPECT_EQ(combo.text(), "German");
}

}  // namespace
