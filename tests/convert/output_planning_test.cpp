/*
 * Checks three path-planning functions through tables of cases, each row passing its own separator
 * so both Windows and POSIX paths are tested on any platform. PlannedOutputFile either removes the
 * last four characters of the source path and appends "_NEW" plus the target's extension, or joins
 * the chosen folder, a separator, the shortened file name and the extension. PlannedFrameFolder
 * builds the folder for extracted frames from the whole file name plus an underscore.
 * OutputsToConfirm returns the indexes of planned outputs that need the user's confirmation, given
 * an existence test, earlier agreements, a current folder and a separator.
 */
#include "convert/output_planning.h"

#include <gtest/gtest.h>

#include <set>

namespace fw::convert {
namespace {

// The expected outputs show the targets' extensions: .wmv, .rmvb, .mpg and .avi.
constexpr OutputTarget kWmv = OutputTarget::WindowsMedia;
constexpr OutputTarget kRm = OutputTarget::RealMedia;
constexpr OutputTarget kMpeg = OutputTarget::Mpeg;
constexpr OutputTarget kAvi = OutputTarget::Avi;

TEST(PlannedOutputFile, SameFolderAndChosenFolderForEveryTarget) {
    // The folder is read only when sameFolder is false.
    struct Case {
        char separator;
        const char* source;
        OutputTarget target;
        bool sameFolder;
        const char* folder;
        const char* output;
    } cases[] = {
        // Each target beside the source and in a folder.
        {'\\', "D:\\v\\clip.avi", kWmv, true, "", "D:\\v\\clip_NEW.wmv"},
        {'\\', "D:\\v\\clip.avi", kRm, true, "", "D:\\v\\clip_NEW.rmvb"},
        {'\\', "D:\\v\\clip.avi", kMpeg, true, "", "D:\\v\\clip_NEW.mpg"},
        {'\\', "D:\\v\\clip.mpg", kAvi, true, "", "D:\\v\\clip_NEW.avi"},
        {'\\', "D:\\v\\clip.avi", kWmv, false, "E:\\out", "E:\\out\\clip.wmv"},
        {'\\', "D:\\v\\clip.avi", kRm, false, "E:\\out", "E:\\out\\clip.rmvb"},
        {'\\', "D:\\v\\clip.avi", kMpeg, false, "E:\\out", "E:\\out\\clip.mpg"},
        {'\\', "D:\\v\\clip.wmv", kAvi, false, "E:\\out", "E:\\out\\clip.avi"},
        {'/', "/v/clip.asf", kWmv, true, "", "/v/clip_NEW.wmv"},
        {'/', "/v/clip.avi", kRm, false, "/out", "/out/clip.rmvb"},
        {'/', "/v/clip.avi", kMpeg, true, "", "/v/clip_NEW.mpg"},
        {'/', "/v/clip.wmv", kAvi, false, "/home/u/Converted Video",
         "/home/u/Converted Video/clip.avi"},
        // The last four characters go whatever the extension is.
        {'\\', "D:\\v\\movie.mpeg", kAvi, true, "", "D:\\v\\movie._NEW.avi"},
        {'\\', "D:\\v\\movie.mpeg", kAvi, false, "E:\\out", "E:\\out\\movie..avi"},
        {'/', "/v/movie.MPEG", kWmv, true, "", "/v/movie._NEW.wmv"},
        {'/', "/v/movie.mpeg", kRm, false, "/out", "/out/movie..rmvb"},
        {'/', "/v/clip.AVI", kMpeg, false, "/out", "/out/clip.mpg"},
        {'/', "/v/Ünïcödé.avi", kMpeg, true, "", "/v/Ünïcödé_NEW.mpg"},
        {'/', "/v/clip.äv", kAvi, false, "/out", "/out/cli.avi"},  // characters, not bytes
        // Root folders: a separator that ends the folder is doubled, not folded.
        {'\\', "D:\\v\\clip.avi", kAvi, false, "E:\\", "E:\\\\clip.avi"},
        {'\\', "C:\\clip.avi", kWmv, true, "", "C:\\clip_NEW.wmv"},
        {'/', "/v/clip.avi", kAvi, false, "/", "//clip.avi"},
        {'/', "/clip.asf", kMpeg, true, "", "/clip_NEW.mpg"},
        {'/', "/clip.mpeg", kAvi, false, "/out/", "/out//clip..avi"},
        // The folder is used as typed.
        {'/', "/v/clip.avi", kAvi, false, "out", "out/clip.avi"},
        {'/', "/v/clip.avi", kAvi, false, "", "/clip.avi"},
    };
    // Worked row: "/v/clip.avi" with sameFolder false and folder "" gives "" + '/' + "clip" +
    // ".avi" = "/clip.avi", so an empty folder becomes the root. "movie.mpeg" loses "mpeg" and
    // keeps its dot, which gives "movie..avi".
    for (const Case& c : cases) {
        EXPECT_EQ(PlannedOutputFile(c.source, c.target, {c.sameFolder, c.folder}, c.separator),
                  c.output)
            << c.source << " into '" << c.folder << "'";
    }
}

// Beside the source, the frame folder is the source path plus "_". Otherwise the folder, a
// separator and the file name plus "_" are joined, and doubled separators are then folded.
TEST(PlannedFrameFolder, WholeFileNameAndAnUnderscoreWithDoubledSeparatorsFolded) {
    // There is no target field, because the frame folder does not depend on the output format.
    struct Case {
        char separator;
        const char* source;
        bool sameFolder;
        const char* folder;
        const char* frames;
    } cases[] = {
        {'\\', "D:\\v\\clip.avi", true, "", "D:\\v\\clip.avi_"},
        {'\\', "D:\\v\\clip.avi", false, "E:\\frames", "E:\\frames\\clip.avi_"},
        {'\\', "D:\\v\\clip.avi", false, "E:\\", "E:\\clip.avi_"},
        {'\\', "C:\\clip.mpeg", true, "", "C:\\clip.mpeg_"},
        // One pass from the left: three separators in a row leave two.
        {'\\', "D:\\v\\clip.avi", false, "E:\\\\frames\\\\", "E:\\frames\\\\clip.avi_"},
        {'/', "/v/clip.avi", true, "", "/v/clip.avi_"},
        {'/', "/clip.wmv", true, "", "/clip.wmv_"},
        {'/', "/v/clip.avi", false, "/", "/clip.avi_"},
        {'/', "/v/clip.avi", false, "/frames/", "/frames/clip.avi_"},
    };
    // In the three-separator row, the folder's trailing pair plus the joining separator makes a
    // run of three after "frames". The single pass turns the first pair of that run into one
    // separator and leaves the third.
    for (const Case& c : cases) {
        EXPECT_EQ(PlannedFrameFolder(c.source, {c.sameFolder, c.folder}, c.separator), c.frames)
            << c.source << " into '" << c.folder << "'";
    }
}

// Which planned outputs a batch must have confirmed; files that "exist" are listed per case.
TEST(OutputsToConfirm, ExistingCollidingAndAgreedOutputs) {
    // Each planned entry holds a source path, an output path and whether it takes part in the
    // batch. agreed maps an index to the path the user already agreed to overwrite, and listed is
    // the expected index list.
    struct Case {
        const char* what;
        std::vector<PlannedOutput> planned;
        std::set<std::string> existing;
        std::map<int, std::string> agreed;
        std::vector<int> listed;
    } cases[] = {
        {"nothing exists",
         {{"/v/a.avi", "/o/a.avi", true}, {"/v/b.avi", "/o/b.avi", true}},
         {},
         {},
         {}},
        {"only sources taking part",
         {{"/v/a.avi", "/o/a.avi", true},
          {"/v/b.avi", "/o/b.avi", false},
          {"/v/c.avi", "/o/c.avi", true}},
         {"/o/a.avi", "/o/b.avi", "/o/c.avi"},
         {},
         {0, 2}},
        {"same name from two folders",
         {{"/v/a.avi", "/o/a.avi", true}, {"/w/a.avi", "/o/a.avi", true}},
         {},
         {},
         {0, 1}},
        {"a.avi and a.mpg both planned as a.avi",
         {{"/v/a.avi", "/o/a.avi", true},
          {"/v/a.mpg", "/o/a.avi", true},
          {"/v/b.avi", "/o/b.avi", true}},
         {},
         {},
         {0, 1}},
        {"a second output not taking part does not count",
         {{"/v/a.avi", "/o/a.avi", true}, {"/w/a.avi", "/o/a.avi", false}},
         {},
         {},
         {}},
        {"output onto a source of the list",
         {{"/v/a.mpg", "/v/a.avi", true}, {"/v/a.avi", "/o/a.avi", false}},
         {},
         {},
         {0}},
        {"spelled differently, the same file",
         {{"/v/a.mpg", "/v/./x/..//a.avi", true}, {"/v/a.avi", "/o/a.avi", false}},
         {},
         {},
         {0}},
        {"letter case tells files apart",
         {{"/v/a.mpg", "/v/A.avi", true}, {"/v/a.avi", "/o/a.avi", true}},
         {},
         {},
         {}},
        {"relative folder read from the current folder",
         {{"/home/u/out/a.avi", "/home/u/out/a.avi_", false}, {"/v/a.avi", "out/a.avi", true}},
         {},
         {},
         {1}},
        {"agreed under its path",
         {{"/v/a.avi", "/o/a.avi", true}, {"/v/b.avi", "/o/b.avi", true}},
         {"/o/a.avi", "/o/b.avi"},
         {{0, "/o/a.avi"}},
         {1}},
        {"agreed under another path",
         {{"/v/a.avi", "/o/c.avi", true}, {"/v/b.avi", "/o/b.avi", true}},
         {"/o/a.avi", "/o/c.avi"},
         {{0, "/o/a.avi"}},
         {0}},
    };
    for (const Case& c : cases) {
        // Existence is answered from the row's own set, so in rows with an empty set every listed
        // index comes from collisions within the planned list.
        const auto exists = [&c](const std::string& path) { return c.existing.count(path) != 0; };
        // Paths are compared after "." and ".." steps and repeated separators are resolved, with
        // letter case kept. Relative outputs are read against "/home/u", so "out/a.avi" becomes
        // "/home/u/out/a.avi", which is the source of entry 0. An agreement excuses an entry only
        // when its path equals the entry's current output.
        EXPECT_EQ(OutputsToConfirm(c.planned, exists, c.agreed, "/home/u", '/'), c.listed)
            << c.what;
    }
}

}  // namespace
}  // namespace fw::convert
