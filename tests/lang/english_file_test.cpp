// The shipped English language file: every section and key the windows look up, with the
// program's own English texts, saved with CR LF line ends, and its flag a readable bitmap.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "lang/bitmap_check.h"
#include "lang/profile_reader.h"

namespace {

// The folder comes from the build's FW_RESOURCE_DIR, with the language files under Language/.
const std::string kLanguageFolder = std::string(FW_RESOURCE_DIR) + "/Language/";

// An inclusive range of numeric keys that one section must have.
struct KeyRange {
    const char* section;
    int first;
    int last;
};

TEST(EnglishFile, HasEveryKeyOfEverySection) {
    const auto file = fw::lang::LoadProfileFile(kLanguageFolder + "English.ini");
    // ASSERT ends the test when the file cannot be loaded, so no lookup runs on a missing file.
    ASSERT_TRUE(file);
    // Each range ends at the last key that section's window uses, so a new key needs its range
    // widened.
    const KeyRange ranges[] = {
        {"frmMain", 1000, 1026},      {"frmSettings", 1000, 1008},  {"frmOverWrite", 1001, 1003},
        {"frmDecompile", 1000, 1012}, {"frmVideoInfo", 1000, 1019}, {"frmAbout", 1000, 1004},
        {"MessageBox", 1001, 1010},   {"General", 1000, 1005},
    };
    for (const auto& range : ranges) {
        // Both ends are inclusive, so frmMain is checked for 1026 - 1000 + 1 = 27 keys.
        for (int key = range.first; key <= range.last; ++key) {
            EXPECT_TRUE(file->has(range.section, std::to_string(key)))
                << range.section << " " << key;
        }
    }
}

// One expected entry: section, numeric key and exact text.
struct Text {
    const char* section;
    int key;
    const char* text;
};

TEST(EnglishFile, TextsAreTheProgramsOwn) {
    const auto file = fw::lang::LoadProfileFile(kLanguageFolder + "English.ini");
    ASSERT_TRUE(file);
    // Texts repeat under different keys, such as "Video Format" at frmMain 1006 and 1012 and
    // "Stop" at General 1000 and 1003, and each key is checked on its own. frmAbout 1002 is left
    // out because it is only required to be non-empty.
    const Text texts[] = {
        {"frmMain", 1000, "Convert To AVI"},
        {"frmMain", 1001, "Convert To MPEG"},
        {"frmMain", 1002, "Convert to Real Media"},
        {"frmMain", 1003, "Convert To Window Media (.wmv)"},
        {"frmMain", 1004, "Conversion Type"},
        {"frmMain", 1005, "Output Video Format:"},
        {"frmMain", 1006, "Video Format"},
        {"frmMain", 1007, "FrameRate:"},
        {"frmMain", 1008, "AVI Codec:"},
        {"frmMain", 1009, "Configure ..."},
        {"frmMain", 1010, "Audio Format"},
        {"frmMain", 1011, "WMV Profile:"},
        {"frmMain", 1012, "Video Format"},
        {"frmMain", 1013, "FrameRate:"},
        {"frmMain", 1014, "VideoBitrate:"},
        {"frmMain", 1015, "Audio Format"},
        {"frmMain", 1016, "AudioBitrate:"},
        {"frmMain", 1017, "MPEG Version"},
        {"frmMain", 1018,
         "You can drag and drop files into the list. select multiple files by selecting while "
         "holding 'ctrl' key."},
        {"frmMain", 1019, "Output path"},
        {"frmMain", 1020, "Output file(s) in the same input folder"},
        {"frmMain", 1021, "Specify Path:"},
        {"frmMain", 1022, "Video Settings"},
        {"frmMain", 1023, "Video Settings"},
        {"frmMain", 1024, "Language"},
        {"frmMain", 1025, "&Decompile >>"},
        {"frmMain", 1026, "&Convert >>"},
        {"frmOverWrite", 1001, "&Cancel"},
        {"frmOverWrite", 1002, "&Ok"},
        {"frmOverWrite", 1003, "&Overwrite"},
        {"frmSettings", 1000, "Convert Audio"},
        {"frmSettings", 1001, "Conversion limits:"},
        {"frmSettings", 1002, "Start position:"},
        {"frmSettings", 1003, "Output File Resolution:"},
        {"frmSettings", 1004, "Stop position:"},
        {"frmSettings", 1005, "Width:"},
        {"frmSettings", 1006, "Height:"},
        {"frmSettings", 1007, "&Ok"},
        {"frmSettings", 1008, "&Cancel"},
        {"frmDecompile", 1000, "File Information"},
        {"frmDecompile", 1001, "Frame Count:"},
        {"frmDecompile", 1002, "Frame Width:"},
        {"frmDecompile", 1003, "Frame Height:"},
        {"frmDecompile", 1004, "Video Preview:"},
        {"frmDecompile", 1005, "View Size"},
        {"frmDecompile", 1006, "Play"},
        {"frmDecompile", 1007, "Next Frame"},
        {"frmDecompile", 1008, "Extract"},
        {"frmDecompile", 1009, "Output Format"},
        {"frmDecompile", 1010, "Extract Current Frame"},
        {"frmDecompile", 1011, "Start Continuous Extraction"},
        {"frmDecompile", 1012, "&Close"},
        {"frmVideoInfo", 1000, "Attributes"},
        {"frmVideoInfo", 1001, "Has Audio:"},
        {"frmVideoInfo", 1002, "Has Video:"},
        {"frmVideoInfo", 1003, "Video"},
        {"frmVideoInfo", 1004, "Duration"},
        {"frmVideoInfo", 1005, "Width:"},
        {"frmVideoInfo", 1006, "Frame Count:"},
        {"frmVideoInfo", 1007, "Codec name:"},
        {"frmVideoInfo", 1008, "Bit Rate:"},
        {"frmVideoInfo", 1009, "Height:"},
        {"frmVideoInfo", 1010, "Frame Rate:"},
        {"frmVideoInfo", 1011, "Audio"},
        {"frmVideoInfo", 1012, "Duration"},
        {"frmVideoInfo", 1013, "Frequency:"},
        {"frmVideoInfo", 1014, "Samples Count:"},
        {"frmVideoInfo", 1015, "Codec name:"},
        {"frmVideoInfo", 1016, "FormatTag:"},
        {"frmVideoInfo", 1017, "Channels:"},
        {"frmVideoInfo", 1018, "BitRate:"},
        {"frmVideoInfo", 1019, "&Close"},
        // The About box sets its title and version itself; a text here would replace them.
        {"frmAbout", 1000, ""},
        {"frmAbout", 1001, ""},
        {"frmAbout", 1003, "System Info"},
        {"frmAbout", 1004, "OK"},
        {"MessageBox", 1001, "Specified file is not a video file or format is not supported !"},
        {"MessageBox", 1002, "The selected codec settings is not available."},
        {"MessageBox", 1003, "No files selected, Convert whole list?!"},
        {"MessageBox", 1004, "Error in Language Files: "},
        {"MessageBox", 1005, "Check file name or location."},
        {"MessageBox", 1006, "Error: "},
        {"MessageBox", 1007, "File '"},
        {"MessageBox", 1008, "' is already exist in the list."},
        {"MessageBox", 1009, "You did not renamed all files,overwrite the unnamed?"},
        {"MessageBox", 1010,
         "This name cannot be used: a new name must not be empty, contain \\ or /, or be . or .."},
        {"General", 1000, "Stop"},
        {"General", 1001, "&Convert >>"},
        {"General", 1002, "Play"},
        {"General", 1003, "Stop"},
        {"General", 1004, "Stop Continuous Extraction"},
        {"General", 1005, "Start Continuous Extraction"},
    };
    for (const auto& t : texts) {
        // The whole value must match, including case, punctuation and trailing marks.
        EXPECT_EQ(file->value(t.section, std::to_string(t.key)), t.text)
            << t.section << " " << t.key;
    }
    EXPECT_FALSE(file->value("frmAbout", "1002").empty());  // the legal warning
}

TEST(EnglishFile, IsSavedWithCrLfAndItsFlagIsABitmap) {
    // Binary mode keeps CR bytes as they are, because a text-mode read can turn CR LF into LF
    // before the check.
    std::ifstream in(kLanguageFolder + "English.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // An LF at offset 0 or without a CR before it fails, and a CR at the last byte or without an
    // LF after it fails. The message gives the byte offset.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // An empty result means BitmapProblem found nothing wrong with the flag.
    EXPECT_EQ(fw::lang::BitmapProblem(kLanguageFolder + "English.bmp"), "");
}

}  // namespace
