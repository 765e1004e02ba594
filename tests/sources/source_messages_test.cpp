// The source list's and the probe's messages come from the chosen language file, by their keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// Runs the program from a folder of its own whose English.ini marks each used key's text with a T,
// so the tests can tell texts read from the file apart from the program's built-in ones.
class SourceMessages : public ProgramTest {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / "fw_sources_messages";
        fs::remove_all(folder);
        fs::create_directories(folder / "Language");
        // Keys 1007 and 1008 are the text before and after the path of a duplicate, so "/v/a.avi"
        // gives "Twice T </v/a.avi> T"; 1001 is the refusal.
        std::ofstream(folder / "Language" / "English.ini")
            << "[MessageBox]\n1001=No video T\n1007=Twice T <\n1008=> T\n";
        // Gives this folder the same skin as the default test folder, so only the language file
        // differs.
        fs::copy_file(fs::path(FW_TEST_PROGRAM_DIR) / "FWSkin.skn", folder / "FWSkin.skn");
        platform.folder = folder.string();
        // Start comes after platform.folder is set, so the program reads its language from this
        // folder.
        Start();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(SourceMessages, DuplicateAndRefusalTextsAreLookedUpByTheirKeys) {
    platform.openAnswers.push_back({"/v/a.avi", "/v/a.avi"});
    main().AddFilesFromDialog();
    // made.at(0) is the input video object; marking it unsupported makes the probe refuse the
    // source.
    made.at(0)->supported = false;
    main().OpenSourceFile("/v/a.avi");
    // ASSERT ends the test before indexing past the end if fewer messages came.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "Twice T </v/a.avi> T");
    EXPECT_EQ(platform.messages[1].text, "No video T");
}

}  // namespace
}  // namespace fw::test
