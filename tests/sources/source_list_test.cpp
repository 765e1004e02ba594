// The source list: the open dialog, drops from the desktop, duplicates, the measured extent and
// the removals that keep the planned outputs in step with the sources.

#include "sources/source_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

using Strings = std::vector<std::string>;

const char* const kFilter =
    "All Supported files (*.avi;*.mpg;*.mpeg;*.wmv;*.asf)|*.avi;*.mpg;*.mpeg;*.wmv;*.asf|AVI "
    "Files (*.avi)|*.avi|Mpeg files (*.mpg, *.mpeg)|*.mpg;*.mpeg|Windows Media files "
    "(*.wmv,*.asf)|*.wmv;*.asf";

std::string Duplicate(const std::string& path) {
    return "File '" + path + "' is already exist in the list.";
}

// A folder of the test's own, removed with the test.
class TempFolder {
  public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("fw-sources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const {
        const auto path = path_ / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string folder(const std::string& name) const {
        const auto path = path_ / name;
        std::filesystem::create_directories(path);
        return path.string();
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

class SourceList : public ProgramTest {
  protected:
    void SetUp() override { Start(); }
    Strings Messages() const {
        Strings texts;
        for (const auto& message : platform.messages) {
            EXPECT_EQ(message.title, "KVL Framewright&Decompiler");
            EXPECT_EQ(message.buttons, ui::MsgButtons::Ok);
            EXPECT_EQ(message.icon, ui::MsgIcon::Exclamation);
            texts.push_back(message.text);
        }
        return texts;
    }
    void Fill(ui::Control& list, const Strings& entries) {
        for (const auto& entry : entries) list.addItem(entry);
    }
};

TEST_F(SourceList, TheDialogAddsEveryChosenFileInOrderAndRefusesDuplicatesOneByOne) {
    auto& m = main();
    platform.openAnswers.push_back({"/v/a.avi", "/v/b.mpg"});
    // The dialog again: one file is in the list already, one differs only in letter case, and
    // the one in the root folder comes with the separator doubled.
    platform.openAnswers.push_back({"/v/b.mpg", "/v/A.avi", "//c.wmv", "/v/a.avi", "/v/d.asf"});
    m.mnuAdd.click();
    m.mnuAdd.click();

    EXPECT_EQ(m.lstFiles.items(),
              (Strings{"/v/a.avi", "/v/b.mpg", "/v/A.avi", "/c.wmv", "/v/d.asf"}));
    EXPECT_EQ(Messages(), (Strings{Duplicate("/v/b.mpg"), Duplicate("/v/a.avi")}));
    const std::string dialog = std::string("openFileNames Open Input AVI File ") + kFilter;
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), dialog), 2);
}

TEST_F(SourceList, ACancelledDialogAddsAndShowsNothing) {
    auto& m = main();
    platform.openAnswers.push_back({});
    m.mnuAdd.click();
    EXPECT_EQ(m.lstFiles.itemCount(), 0);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(m.ShowOpenDialog(kFilter, "t"), Strings{"Error"});
}

TEST_F(SourceList, TheDialogOpensWhereTheLastFilesWereChosenAlsoInTheNextRun) {
    TempFolder videos;
    const std::string first = videos.folder("first");
    const std::string second = videos.folder("second");
    platform.openAnswers.push_back({first + "/a.avi", first + "/b.avi"});
    platform.openAnswers.push_back({});  // a cancel forgets nothing
    platform.openAnswers.push_back({second + "/c.avi"});
    for (int i = 0; i < 3; ++i) main().AddFilesFromDialog();
    EXPECT_EQ(platform.openFolders, (Strings{"", first, first}));

    // The next run of the program opens where this one chose last.
    main().closeRequested();
    platform.ended = false;
    Start();
    platform.openAnswers.push_back({});
    main().AddFilesFromDialog();
    EXPECT_EQ(platform.openFolders.back(), second);

    // A folder that is gone since is left to the platform.
    std::filesystem::remove_all(second);
    main().AddFilesFromDialog();
    EXPECT_EQ(platform.openFolders.back(), "");
}

TEST_F(SourceList, DialogEntriesWidenTheExtentToTheWidestInTheListsFontPlusAScrollBar) {
    auto& m = main();
    // The scripted platform measures 6 pixels a character and gives a 16-pixel scroll bar.
    platform.openAnswers.push_back({"/v/abcd.avi"});          // 11 characters: 82
    platform.openAnswers.push_back({"/v/a.avi"});             // narrower: stays 82
    platform.openAnswers.push_back({"/videos/longer.mpeg"});  // 19 characters: 130
    m.AddFilesFromDialog();
    EXPECT_EQ(m.lstFiles.horizontalExtent(), 82);
    m.AddFilesFromDialog();
    EXPECT_EQ(m.lstFiles.horizontalExtent(), 82);
    m.AddFilesFromDialog();
    EXPECT_EQ(m.lstFiles.horizontalExtent(), 130);
    EXPECT_EQ(m.AddItemWithExtent(m.lstFiles, "x"), 3);

    // Dropped files are appended without measuring.
    TempFolder videos;
    m.lstFiles_OLEDragDrop({videos.file("a very long name of a dropped clip.avi")});
    EXPECT_EQ(m.lstFiles.itemCount(), 5);
    EXPECT_EQ(m.lstFiles.horizontalExtent(), 130);
}

TEST_F(SourceList, DropsTakeSourceFilesOnlyComparingTheExtensionInLowerCase) {
    auto& m = main();
    TempFolder videos;
    const std::string upper = videos.file("Clip.AVI");
    const std::string mpeg = videos.file("film.MPeG");
    const std::string wmv = videos.file("talk.wmv");
    const std::string asf = videos.file("old.asf");
    const std::string mpg = videos.file("tv.mpg");
    const Strings dropped = {
        upper,
        videos.file("clip.mp4"),
        videos.folder("holiday"),     // a folder: not searched
        videos.folder("folder.avi"),  // a folder, whatever its name says
        videos.file("clip.avi.txt"),
        videos.file("noextension"),
        mpeg,
        wmv,
        videos.path() + "//" + "tv.mpg",  // a doubled separator is folded
        asf,
        upper,                           // twice in one drop: refused the second time
        videos.path() + "/missing.avi",  // gone since the drag began: still a source file name
    };
    m.lstFiles_OLEDragDrop(dropped);
    EXPECT_EQ(m.lstFiles.items(),
              (Strings{upper, mpeg, wmv, mpg, asf, videos.path() + "/missing.avi"}));
    EXPECT_EQ(Messages(), Strings{Duplicate(upper)});

    // Dropping them again: each is refused with its own message, nothing else happens.
    platform.messages.clear();
    m.lstFiles.dropFiles({wmv, mpg});
    EXPECT_EQ(m.lstFiles.itemCount(), 6);
    EXPECT_EQ(Messages(), (Strings{Duplicate(wmv), Duplicate(mpg)}));
}

TEST_F(SourceList, RemovingTheSelectedEntriesRemovesTheSameIndexesOfThePlannedOutputs) {
    auto& m = main();
    Fill(m.lstFiles, {"s0", "s1", "s2", "s3", "s4"});
    Fill(m.ListOut, {"o0", "o1", "o2", "o3", "o4"});
    m.lstFiles.setSelected(1, true);
    m.lstFiles.setSelected(3, true);
    m.mnuRemoveItem.click();
    EXPECT_EQ(m.lstFiles.items(), (Strings{"s0", "s2", "s4"}));
    EXPECT_EQ(m.ListOut.items(), (Strings{"o0", "o2", "o4"}));
    EXPECT_EQ(m.lstFiles.selectedCount(), 0);

    // Outputs not planned for every source: the sources still go.
    m.ListOut.clear();
    Fill(m.ListOut, {"p0"});
    m.lstFiles.setSelected(0, true);
    m.lstFiles.setSelected(2, true);
    m.mnuRemoveItem.click();
    EXPECT_EQ(m.lstFiles.items(), Strings{"s2"});
    EXPECT_EQ(m.ListOut.itemCount(), 0);
}

TEST_F(SourceList, RemoveAllEmptiesTheSourcesAndTheOutputsOfTheirIndexes) {
    auto& m = main();
    Fill(m.lstFiles, {"s0", "s1", "s2"});
    Fill(m.ListOut, {"o0", "o1"});
    m.mnuRemoveAll.click();
    EXPECT_EQ(m.lstFiles.itemCount(), 0);
    EXPECT_EQ(m.ListOut.itemCount(), 0);

    Fill(m.lstFiles, {"s0"});
    Fill(m.ListOut, {"o0", "o1", "o2"});  // longer than the sources: the rest stays
    m.mnuRemoveAll.click();
    EXPECT_EQ(m.ListOut.items(), (Strings{"o1", "o2"}));
}

TEST_F(SourceList, TheToolbarAddsAndRemovesOnlyWhileItsButtonsAreEnabled) {
    auto& m = main();
    platform.openAnswers.push_back({"/v/a.avi"});
    platform.openAnswers.push_back({"/v/b.avi"});
    m.ButtonsEnabled = false;  // as during a conversion run
    m.tbAdd.click();
    EXPECT_EQ(m.lstFiles.itemCount(), 0);
    m.ButtonsEnabled = true;
    m.tbRemove.click();  // nothing to remove: nothing happens
    m.tbAdd.click();
    m.tbAdd.click();
    EXPECT_EQ(m.lstFiles.items(), (Strings{"/v/a.avi", "/v/b.avi"}));

    // Remove takes the selected entries, as the menu's Remove Item does.
    m.lstFiles.setSelected(0, true);
    m.ButtonsEnabled = false;
    m.tbRemove.click();
    EXPECT_EQ(m.lstFiles.itemCount(), 2);
    m.ButtonsEnabled = true;
    m.tbRemove.click();
    EXPECT_EQ(m.lstFiles.items(), Strings{"/v/b.avi"});
}

TEST(SourcePaths, DoubledSeparatorsAreFoldedExceptThoseThatStartANetworkPath) {
    struct Case {
        const char* given;
        char separator;
        const char* kept;
    } cases[] = {
        {"E:\\\\a.avi", '\\', "E:\\a.avi"},
        {"D:\\v\\\\b\\c.mpg", '\\', "D:\\v\\b\\c.mpg"},
        {"\\\\server\\share\\\\c.avi", '\\', "\\\\server\\share\\c.avi"},
        {"//a.avi", '/', "/a.avi"},
        {"/v//b//c.avi", '/', "/v/b/c.avi"},
        {"/v/c.avi", '/', "/v/c.avi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sources::SourcePath(c.given, c.separator), c.kept) << c.given;
}

TEST(SourceExtensions, OnlyTheFiveSourceExtensionsInAnyCase) {
    struct Case {
        const char* path;
        bool taken;
    } cases[] = {
        {"/v/a.avi", true},    {"/v/a.AVI", true},     {"/v/a.Mpeg", true},  {"/v/a.mpg", true},
        {"/v/a.WMV", true},    {"/v/a.asf", true},     {"/v/a.mp4", false},  {"/v/a", false},
        {"/v/avi", false},     {"/v.avi/clip", false}, {"/v/a.avi ", false}, {"/v/.avi", true},
        {"/v/a.mpeg2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sources::IsSourceExtension(c.path, '/'), c.taken) << c.path;
    EXPECT_TRUE(sources::IsSourceExtension("D:\\v\\Clip.AVI", '\\'));
    EXPECT_FALSE(sources::IsSourceExtension("D:\\v.avi\\clip", '\\'));
}

}  // namespace
}  // namespace fw::test
