#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw::common {

// Drive types of a volume. The conversion and extraction commands refuse to write beside a source
// on a CD-ROM (4) or on a volume whose type is not identified (0).
enum DriveType : int {
    DriveUnknown = 0,
    DriveRemovable = 1,
    DriveFixed = 2,
    DriveRemote = 3,
    DriveCdRom = 4,
    DriveRamDisk = 5,
};

// The drive type of a volume from its file-system type's name: CD-ROM for ISO 9660 and UDF (the
// file systems of optical discs), remote for network file systems, unknown for no name, fixed for
// every other local file system.
int DriveTypeOfFileSystem(std::string_view type);

struct MountedVolume {
    std::string mountPoint;
    std::string fileSystemType;
};

// The volume of a Linux mount table (the text of /proc/self/mountinfo) that holds `absolutePath`:
// the longest mount point that is the path or one of its folders. Of mounts stacked on one mount
// point the last one listed is the one seen. None when the path is not absolute or no mount point
// holds it. `absolutePath` is taken as written: resolve links and ".." first.
std::optional<MountedVolume> FindMountedVolume(std::string_view mountTable,
                                               std::string_view absolutePath);

// The root of the volume holding `path` on this system (a drive's root such as "C:\", or the
// folder a volume is mounted on); "" when it cannot be determined, as for a relative path. The
// path need not exist: a path that is still to be created lies on the volume of its nearest
// existing folder.
std::string VolumeRoot(const std::string& path);

// A DriveType value for the volume holding `path`, on the same terms as VolumeRoot; DriveUnknown
// when it cannot be determined.
int VolumeDriveType(const std::string& path);

}  // namespace fw::common
