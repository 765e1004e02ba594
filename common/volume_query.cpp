// Asks the running system which volume holds a path. Linux reads its mount table; Windows asks
// for the volume's root and its drive type; the BSDs and macOS ask statfs. Elsewhere nothing is
// known and every path reads as a volume of unknown type.
#include <filesystem>
#include <system_error>

#include "common/native_path.h"
#include "common/volume.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#elif defined(__linux__)
#include <fstream>
#include <iterator>
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__)
#include <sys/mount.h>
#include <sys/param.h>
#endif

namespace fw::common {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)

// The root of the volume (a drive's root, or the folder a volume is mounted on), with its
// separator; it is what GetDriveTypeW wants.
std::optional<std::wstring> VolumePathOf(const std::string& path) {
    const fs::path at = NativePath(path);
    if (path.empty() || !at.is_absolute()) return std::nullopt;
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(at.c_str(), root, MAX_PATH + 1)) return std::nullopt;
    return std::wstring(root);
}

#elif defined(__linux__)

std::optional<MountedVolume> MountedVolumeOf(const std::string& path) {
    fs::path at = NativePath(path);
    if (path.empty() || !at.is_absolute()) return std::nullopt;
    // Links and ".." lead elsewhere: the volume is the one of the folder the path really names.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(at, ec);
    at = ec ? at.lexically_normal() : real;
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FindMountedVolume(table, Utf8Text(at));
}

#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__)

// statfs needs an existing path: a path still to be created lies on its nearest existing folder.
std::optional<struct statfs> VolumeInfoOf(const std::string& path) {
    fs::path at = NativePath(path);
    if (path.empty() || !at.is_absolute()) return std::nullopt;
    at = at.lexically_normal();
    std::error_code ec;
    while (!fs::exists(at, ec)) {
        if (at == at.parent_path()) return std::nullopt;
        at = at.parent_path();
    }
    struct statfs info = {};
    if (statfs(at.c_str(), &info) != 0) return std::nullopt;
    return info;
}

#endif

}  // namespace

std::string VolumeRoot(const std::string& path) {
#if defined(_WIN32)
    const auto root = VolumePathOf(path);
    return root ? Utf8Text(fs::path(*root)) : std::string();
#elif defined(__linux__)
    const auto volume = MountedVolumeOf(path);
    return volume ? volume->mountPoint : std::string();
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__)
    const auto info = VolumeInfoOf(path);
    return info ? std::string(info->f_mntonname) : std::string();
#else
    (void)path;
    return {};
#endif
}

int VolumeDriveType(const std::string& path) {
#if defined(_WIN32)
    const auto root = VolumePathOf(path);
    if (!root) return DriveUnknown;
    switch (GetDriveTypeW(root->c_str())) {
        case DRIVE_REMOVABLE:
            return DriveRemovable;
        case DRIVE_FIXED:
            return DriveFixed;
        case DRIVE_REMOTE:
            return DriveRemote;
        case DRIVE_CDROM:
            return DriveCdRom;
        case DRIVE_RAMDISK:
            return DriveRamDisk;
        default:
            return DriveUnknown;
    }
#elif defined(__linux__)
    const auto volume = MountedVolumeOf(path);
    return volume ? DriveTypeOfFileSystem(volume->fileSystemType) : DriveUnknown;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__)
    const auto info = VolumeInfoOf(path);
    if (!info) return DriveUnknown;
    if ((info->f_flags & MNT_LOCAL) == 0) return DriveRemote;
    return DriveTypeOfFileSystem(info->f_fstypename);
#else
    (void)path;
    return DriveUnknown;
#endif
}

}  // namespace fw::common
