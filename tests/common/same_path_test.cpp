/*
 * Checks NormalPath, which writes a path one way by collapsing repeated separators, resolving "."
 * and ".." and dropping a trailing separator, and SamePath, which compares two paths after reading
 * relative ones against a given current folder.
 */
#include "common/same_path.h"

#include <gtest/gtest.h>

namespace fw::common {
namespace {

TEST(NormalPath, SpellsEachPathOneWay) {
    // A ".." above the root is dropped, but a relative path keeps one it cannot resolve; a root
    // keeps its separator, and a drive-relative "C:clip.avi" is left as written.
    struct Case {
        char separator;
        const char* path;
        const char* normal;
    } cases[] = {
        {'/', "/v/clip.avi", "/v/clip.avi"},
        {'/', "/v//clip.avi", "/v/clip.avi"},
        {'/', "//v///clip.avi", "/v/clip.avi"},
        {'/', "/v/./a/../clip.avi", "/v/clip.avi"},
        {'/', "/v/out/", "/v/out"},
        {'/', "/../clip.avi", "/clip.avi"},
        {'/', "/", "/"},
        {'/', "out/../../clip.avi", "../clip.avi"},
        {'/', "./clip.avi", "clip.avi"},
        {'/', "/V/Clip.AVI", "/V/Clip.AVI"},  // case is part of the name
        {'\\', "E:\\\\clip.avi", "E:\\clip.avi"},
        {'\\', "E:\\out\\\\clip.avi", "E:\\out\\clip.avi"},
        {'\\', "D:\\v\\.\\x\\..\\clip.avi", "D:\\v\\clip.avi"},
        {'\\', "E:\\", "E:\\"},
        {'\\', "E:\\\\\\", "E:\\"},
        {'\\', "C:clip.avi", "C:clip.avi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalPath(c.path, c.separator), c.normal) << c.path;
    }
}

TEST(SamePath, ReadsRelativePathsFromTheCurrentFolder) {
    EXPECT_TRUE(SamePath("out/clip.avi", "/home/u/out/clip.avi", "/home/u", '/'));
    // Both paths are absolute here, so the empty current folder is never used.
    EXPECT_TRUE(SamePath("/home/u/out//clip.avi", "/home/u/x/../out/clip.avi", "", '/'));
    EXPECT_FALSE(SamePath("out/clip.avi", "/home/u/out/clip.avi", "/home/w", '/'));
    // Case differences make two paths different.
    EXPECT_FALSE(SamePath("/v/Clip.avi", "/v/clip.avi", "", '/'));
}

}  // namespace
}  // namespace fw::common
