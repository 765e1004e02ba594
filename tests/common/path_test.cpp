#include "common/path.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"

namespace fw::common {
namespace {

TEST(PathRules, FileNameParentFolderAndExtensionWithEitherSeparator) {
    struct Case {
        std::string path;
        char separator;
        std::string fileName, parentFolder, extension;
    };
    const Case cases[] = {
        {"D:\\v\\clip.avi", '\\', "clip.avi", "D:\\v", "avi"},
        {"/v/clip.avi", '/', "clip.avi", "/v", "avi"},
        {"C:\\clip.avi", '\\', "clip.avi", "C:\\", "avi"},  // a drive's root keeps its separator
        {"/clip.avi", '/', "clip.avi", "/", "avi"},
        {"D:\\v\\sub\\", '\\', "sub", "D:\\v", ""},  // a separator at the end is ignored
        {"/v/sub//", '/', "sub", "/v", ""},
        {"D:\\v\\\\clip.avi", '\\', "clip.avi", "D:\\v", "avi"},  // doubled before the name
        {"E:\\\\clip.avi", '\\', "clip.avi", "E:\\\\", "avi"},
        {"C:\\", '\\', "", "", ""},  // a root alone
        {"C:", '\\', "", "", ""},
        {"/", '/', "", "", ""},
        {"", '/', "", "", ""},
        {"clip.avi", '/', "clip.avi", "", "avi"},  // a single relative component
        {"v/clip.avi", '/', "clip.avi", "v", "avi"},
        {"D:\\v.d\\clip", '\\', "clip", "D:\\v.d", ""},  // the dot of a folder is no extension
        {"D:\\v\\movie.tar.gz", '\\', "movie.tar.gz", "D:\\v", "gz"},
        {"D:\\v\\Clip.AVI", '\\', "Clip.AVI", "D:\\v", "AVI"},
        {"D:\\v\\.hidden", '\\', ".hidden", "D:\\v", "hidden"},
        {"D:\\v\\clip.", '\\', "clip.", "D:\\v", ""},
        // "\" is an ordinary character of a "/" path, and a colon starts no drive there.
        {"/v/a\\b.avi", '/', "a\\b.avi", "/v", "avi"},
        {"C:/clip.avi", '/', "clip.avi", "C:", "avi"},
        {"\\\\server\\share\\clip.avi", '\\', "clip.avi", "\\\\server\\share", "avi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileName(c.path, c.separator), c.fileName) << c.path;
        EXPECT_EQ(ParentFolder(c.path, c.separator), c.parentFolder) << c.path;
        EXPECT_EQ(Extension(c.path, c.separator), c.extension) << c.path;
    }
}

TEST(PathRules, JoinPathAddsASeparatorOnlyWhereNoneIs) {
    struct Case {
        std::string folder, name;
        char separator;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\Program Files\\FW", "Language", '\\', "C:\\Program Files\\FW\\Language"},
        {"C:\\", "Language", '\\', "C:\\Language"},
        {"/opt/fw", "Language", '/', "/opt/fw/Language"},
        {"/", "Language", '/', "/Language"},
        {"", "Language", '/', "Language"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name, c.separator), c.expected);
}

TEST(PathRules, FoldingReplacesEachPairOfSeparatorsOnce) {
    struct Case {
        std::string path;
        char separator;
        std::string expected;
    };
    const Case cases[] = {
        {"E:\\\\clip.avi_", '\\', "E:\\clip.avi_"},
        {"a\\\\\\b", '\\', "a\\\\b"},  // three: the first pair folds, the third stays
        {"a\\\\\\\\b", '\\', "a\\\\b"},
        {"a\\\\b\\\\c", '\\', "a\\b\\c"},
        {"\\\\server\\share", '\\', "\\server\\share"},
        {"/out//clip.avi_", '/', "/out/clip.avi_"},
        {"a//b", '\\', "a//b"},  // only the given separator folds
        {"plain\\path", '\\', "plain\\path"},
        {"", '\\', ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldDoubledSeparators(c.path, c.separator), c.expected) << c.path;
    }
}

// Output files and extraction folders are planned from these rules: the file name loses its last
// four characters whatever its extension, parts are joined with one separator each, and only the
// extraction folder is folded.
TEST(PathRules, PlannedOutputsFollowTheJoinAndFoldRules) {
    struct Case {
        std::string source, outFolder;
        char separator;
        std::string sameFolderFile, chosenFolderFile, sameFolderFrames, chosenFolderFrames;
    };
    const Case cases[] = {
        {"D:\\v\\clip.avi", "E:\\out", '\\', "D:\\v\\clip_NEW.mpg", "E:\\out\\clip.mpg",
         "D:\\v\\clip.avi_", "E:\\out\\clip.avi_"},
        {"D:\\v\\movie.mpeg", "E:\\out", '\\', "D:\\v\\movie._NEW.mpg", "E:\\out\\movie..mpg",
         "D:\\v\\movie.mpeg_", "E:\\out\\movie.mpeg_"},
        {"D:\\clip.avi", "E:\\", '\\', "D:\\clip_NEW.mpg", "E:\\\\clip.mpg", "D:\\clip.avi_",
         "E:\\clip.avi_"},
        {"/v/clip.avi", "/out/", '/', "/v/clip_NEW.mpg", "/out//clip.mpg", "/v/clip.avi_",
         "/out/clip.avi_"},
        {"/clip.avi", "/out", '/', "/clip_NEW.mpg", "/out/clip.mpg", "/clip.avi_",
         "/out/clip.avi_"},
        {"/v/d\xC3\xA9j\xC3\xA0.\xC3\xA0vi", "/out", '/', "/v/d\xC3\xA9j\xC3\xA0_NEW.mpg",
         "/out/d\xC3\xA9j\xC3\xA0.mpg", "/v/d\xC3\xA9j\xC3\xA0.\xC3\xA0vi_",
         "/out/d\xC3\xA9j\xC3\xA0.\xC3\xA0vi_"},  // characters, not bytes, are dropped
    };
    for (const auto& c : cases) {
        const char s = c.separator;
        const std::string name = FileName(c.source, s);
        EXPECT_EQ(WithoutLastCharacters(c.source, 4) + "_NEW.mpg", c.sameFolderFile);
        EXPECT_EQ(JoinWithSeparator(c.outFolder, WithoutLastCharacters(name, 4), s) + ".mpg",
                  c.chosenFolderFile);
        EXPECT_EQ(
            FoldDoubledSeparators(JoinWithSeparator(ParentFolder(c.source, s), name, s) + "_", s),
            c.sameFolderFrames);
        EXPECT_EQ(FoldDoubledSeparators(JoinWithSeparator(c.outFolder, name, s) + "_", s),
                  c.chosenFolderFrames);
    }
    EXPECT_EQ(WithoutLastCharacters("a.b", 4), "");
}

}  // namespace
}  // namespace fw::common
