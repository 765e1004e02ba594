/*
 * Checks FileSystem on a real temporary folder: telling files from folders, making a single folder
 * level, and the error createFolder throws when it cannot. A FileSystem built with a separator and
 * a drive-type function answers name, parent, extension and drive-type questions from those two
 * alone. ProgramFileSystem returns one shared instance that uses the native separator.
 */
#include "common/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "common/volume.h"
#include "tests/lang/temp_folder.h"

namespace fw::common {
namespace {

using test::TempFolder;

TEST(FileSystem, TellsFilesFromFoldersAndCreatesOneLevel) {
    TempFolder folder;
    const FileSystem fs;
    const std::string file = folder.write("clip.avi", "data");
    const std::string root = folder.path();

    EXPECT_TRUE(fs.fileExists(file));
    EXPECT_FALSE(fs.folderExists(file));
    EXPECT_TRUE(fs.folderExists(root));
    EXPECT_FALSE(fs.fileExists(root));
    EXPECT_FALSE(fs.fileExists(root + "/none.avi"));
    EXPECT_FALSE(fs.folderExists(root + "/none"));
    // An empty path is neither a file nor a folder.
    EXPECT_FALSE(fs.fileExists(""));
    EXPECT_FALSE(fs.folderExists(""));

    const std::string made = root + "/Converted Video";
    fs.createFolder(made);
    EXPECT_TRUE(fs.folderExists(made));
    fs.createFolder(made + "/d\xC3\xA9j\xC3\xA0 vu");  // a non-ASCII name is kept as written
    EXPECT_TRUE(fs.folderExists(made + "/d\xC3\xA9j\xC3\xA0 vu"));
}

TEST(FileSystem, CreateFolderSaysWhichFolderItCouldNotMake) {
    TempFolder folder;
    const FileSystem fs;
    const std::string file = folder.write("clip.avi", "data");
    const std::string cases[] = {
        folder.path() + "/missing/deeper",  // one level only
        folder.path(),                      // exists already
        file,                               // a file has the name
        "",
    };
    // Every case must throw std::system_error whose message holds the path in double quotes, so
    // even the empty path shows as "".
    for (const auto& path : cases) {
        try {
            fs.createFolder(path);
            ADD_FAILURE() << "created " << path;
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + path + "\""), std::string::npos)
                << error.what();
        }
    }
    // The failed nested create left no intermediate folder behind.
    EXPECT_FALSE(fs.folderExists(folder.path() + "/missing"));
}

TEST(FileSystem, PathRulesUseItsSeparatorAndDriveTypesItsSource) {
    // Drive types come only from the given function, which reports any path starting with "E:\" as
    // a CD-ROM and every other as fixed.
    const FileSystem windows('\\', [](const std::string& path) {
        return path.substr(0, 3) == "E:\\" ? DriveCdRom : DriveFixed;
    });
    EXPECT_EQ(windows.fileName("E:\\v\\clip.avi"), "clip.avi");
    EXPECT_EQ(windows.parentFolder("E:\\clip.avi"), "E:\\");
    EXPECT_EQ(windows.extension("E:\\v\\clip.avi"), "avi");
    EXPECT_EQ(windows.driveType("E:\\v\\clip.avi"), DriveCdRom);
    EXPECT_EQ(windows.driveType("D:\\v\\clip.avi"), DriveFixed);

    // The program-wide one asks the system.
    FileSystem& program = ProgramFileSystem();
    EXPECT_EQ(&program, &ProgramFileSystem());
    EXPECT_EQ(program.separator(), kNativeSeparator);
    // A relative path has no drive, so its type is DriveUnknown and its drive is empty.
    EXPECT_EQ(program.driveType("relative/clip.avi"), DriveUnknown);
    EXPECT_EQ(program.drive("relative/clip.avi"), "");
}

}  // namespace
}  // namespace fw::common
