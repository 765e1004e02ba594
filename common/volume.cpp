#include "common/volume.h"

#include <algorithm>
#include <array>
#include <vector>

namespace fw::common {
namespace {

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The mount table writes a blank, tab, line break and backslash in a name as "\" and three octal
// digits ("\040" for a blank).
std::string Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A mount table line: ID, parent ID, device, root, mount point, options, optional fields up to a
// lone "-", then the file-system type, the source and the file system's options.
std::optional<MountedVolume> ParseLine(std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 7) return std::nullopt;
    const auto dash = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
    if (dash == fields.end() || dash + 1 == fields.end()) return std::nullopt;
    return MountedVolume{Unescape(fields[4]), Unescape(*(dash + 1))};
}

// Whether the folder `mountPoint` is `path` or one of its folders, whole names only.
bool Holds(std::string_view mountPoint, std::string_view path) {
    if (mountPoint == "/") return true;
    if (path.substr(0, mountPoint.size()) != mountPoint) return false;
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

}  // namespace

int DriveTypeOfFileSystem(std::string_view type) {
    static constexpr std::array<std::string_view, 3> kOpticalDisc = {"iso9660", "udf", "cd9660"};
    static constexpr std::array<std::string_view, 11> kNetwork = {
        "afs",   "ceph", "cifs", "davfs", "fuse.sshfs", "glusterfs",
        "ncpfs", "nfs",  "nfs4", "smb3",  "smbfs"};
    if (type.empty()) return DriveUnknown;
    if (std::find(kOpticalDisc.begin(), kOpticalDisc.end(), type) != kOpticalDisc.end()) {
        return DriveCdRom;
    }
    if (std::find(kNetwork.begin(), kNetwork.end(), type) != kNetwork.end()) return DriveRemote;
    return DriveFixed;
}

std::optional<MountedVolume> FindMountedVolume(std::string_view mountTable,
                                               std::string_view absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return std::nullopt;
    while (absolutePath.size() > 1 && absolutePath.back() == '/') absolutePath.remove_suffix(1);
    std::optional<MountedVolume> best;
    std::size_t start = 0;
    while (start < mountTable.size()) {
        std::size_t end = mountTable.find('\n', start);
        if (end == std::string_view::npos) end = mountTable.size();
        std::optional<MountedVolume> volume = ParseLine(mountTable.substr(start, end - start));
        start = end + 1;
        if (!volume || !Holds(volume->mountPoint, absolutePath)) continue;
        if (!best || volume->mountPoint.size() >= best->mountPoint.size()) best = std::move(volume);
    }
    return best;
}

}  // namespace fw::common
