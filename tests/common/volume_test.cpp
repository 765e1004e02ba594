#include "common/volume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/platform.h"

namespace fw::common {
namespace {

// The platform seam reports the same numbers.
constexpr bool SameNumber(DriveType ours, ui::DriveType seam) {
    return static_cast<int>(ours) == static_cast<int>(seam);
}
static_assert(SameNumber(DriveUnknown, ui::DriveUnknown) &&
              SameNumber(DriveFixed, ui::DriveFixed) && SameNumber(DriveRemote, ui::DriveRemote) &&
              SameNumber(DriveCdRom, ui::DriveCdRom));

// A mount table as Linux writes it: an optional field ("shared:1"), a mount point with a blank
// (written "\040"), mounts that share a prefix, and a disc stacked over a folder's mount.
const char* const kMountTable =
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 28 0:38 / /proc rw,nosuid - proc proc rw\n"
    "61 28 11:0 / /media/cd rw,nosuid - iso9660 /dev/sr0 ro\n"
    "62 28 11:1 / /media/cdrom2 ro - ext4 /dev/sdb1 rw\n"
    "63 28 11:2 / /media/My\\040Disc ro - udf /dev/sr1 ro\n"
    "64 28 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
    "65 28 8:17 / /mnt/stack rw - ext4 /dev/sdc1 rw\n"
    "66 65 11:3 / /mnt/stack ro - iso9660 /dev/sr2 ro\n"
    "67 28 0:51 / /home/u/ram rw - tmpfs tmpfs rw\n"
    "broken line without fields\n"
    "68 28 0:52 / /no/type rw\n";

TEST(MountTable, TheLongestMountPointHoldingThePathWins) {
    struct Case {
        const char* path;
        const char* mountPoint;  // "" for none
        int driveType;
    };
    const Case cases[] = {
        {"/home/u/clip.avi", "/", DriveFixed},
        {"/", "/", DriveFixed},
        {"/media/cd/video/clip.avi", "/media/cd", DriveCdRom},
        {"/media/cd", "/media/cd", DriveCdRom},
        {"/media/cd/", "/media/cd", DriveCdRom},
        {"/media/cdrom2/clip.avi", "/media/cdrom2", DriveFixed},  // whole names only
        {"/media/cdx", "/", DriveFixed},
        {"/media/My Disc/clip.avi", "/media/My Disc", DriveCdRom},
        {"/mnt/share/clip.avi", "/mnt/share", DriveRemote},
        {"/mnt/stack/clip.avi", "/mnt/stack", DriveCdRom},  // the last mount is the one seen
        {"/home/u/ram/clip.avi", "/home/u/ram", DriveFixed},
        {"/no/type/clip.avi", "/", DriveFixed},  // a line without its type is skipped
        {"relative/clip.avi", "", DriveUnknown},
        {"", "", DriveUnknown},
    };
    for (const auto& c : cases) {
        const auto volume = FindMountedVolume(kMountTable, c.path);
        EXPECT_EQ(volume ? volume->mountPoint : std::string(), c.mountPoint) << c.path;
        EXPECT_EQ(volume ? DriveTypeOfFileSystem(volume->fileSystemType) : DriveUnknown,
                  c.driveType)
            << c.path;
    }
    EXPECT_FALSE(FindMountedVolume("", "/clip.avi"));
    EXPECT_FALSE(FindMountedVolume("61 28 11:0 / /media/cd rw - iso9660 /dev/sr0 ro\n", "/x"));
}

TEST(MountTable, FileSystemTypesGiveDriveTypes) {
    struct Case {
        const char* type;
        int driveType;
    };
    const Case cases[] = {
        {"iso9660", DriveCdRom}, {"udf", DriveCdRom},   {"cd9660", DriveCdRom},
        {"ext4", DriveFixed},    {"vfat", DriveFixed},  {"tmpfs", DriveFixed},
        {"nfs", DriveRemote},    {"cifs", DriveRemote}, {"fuse.sshfs", DriveRemote},
        {"", DriveUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveTypeOfFileSystem(c.type), c.driveType) << c.type;
}

// The folder the tests run in lies on a volume of a known type that is no disc; a path still to be
// created lies on the volume of its nearest existing folder.
TEST(VolumeQuery, AnswersForPathsOfThisSystem) {
    const std::string here = std::filesystem::current_path().string();
    const int type = VolumeDriveType(here);
    EXPECT_NE(type, DriveUnknown);
    EXPECT_NE(type, DriveCdRom);
    EXPECT_FALSE(VolumeRoot(here).empty());
    EXPECT_EQ(VolumeDriveType(here + "/not/made/yet/clip.avi"), type);
    EXPECT_EQ(VolumeRoot(here + "/not/made/yet/clip.avi"), VolumeRoot(here));
    EXPECT_EQ(VolumeDriveType("relative/clip.avi"), DriveUnknown);
    EXPECT_EQ(VolumeDriveType(""), DriveUnknown);
    EXPECT_EQ(VolumeRoot("relative/clip.avi"), "");
}

#ifdef __linux__
// A link is followed to the volume it leads to, and ".." is taken after the link.
TEST(VolumeQuery, FollowsLinksToTheirVolume) {
    namespace fs = std::filesystem;
    const fs::path link = fs::current_path() / "fw_common_volume_link";
    fs::remove(link);
    fs::create_directory_symlink("/proc/self", link);
    EXPECT_EQ(VolumeRoot((link / "fd").string()), "/proc");
    EXPECT_EQ(VolumeRoot((link / ".." / "self").string()), "/proc");
    fs::remove(link);
}
#endif

}  // namespace
}  // namespace fw::common
