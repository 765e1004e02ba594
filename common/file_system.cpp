/*
 * Implements FileSystem with std::filesystem. Each query turns its UTF-8 path into a native path
 * with NativePath and uses the error_code overloads, so a failed query reads as false.
 * createFolder reports failure by throwing. The volume root is delegated to VolumeRoot, and the
 * drive type to the function fixed at construction.
 */
#include "common/file_system.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/native_path.h"
#include "common/volume.h"

namespace fw::common {

namespace fs = std::filesystem;

FileSystem::FileSystem(char separator, DriveTypeSource driveTypeOf)
    : separator_(separator), driveTypeOf_(std::move(driveTypeOf)) {
    // An empty function falls back to the system query, so driveType never calls an empty
    // std::function.
    if (!driveTypeOf_) driveTypeOf_ = VolumeDriveType;
}

bool FileSystem::fileExists(const std::string& path) const {
    std::error_code ec;
    const fs::file_status status = fs::status(NativePath(path), ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool FileSystem::folderExists(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(NativePath(path), ec);
}

void FileSystem::createFolder(const std::string& path) const {
    std::error_code ec;
    // create_directory makes no parents and reports an existing folder as "not created".
    const bool created = !path.empty() && fs::create_directory(NativePath(path), ec);
    if (created) return;
    if (!ec) {
        // create_directory gave false without an error, which happens when the path is empty or
        // already exists, so a fitting code is made for the message.
        ec = std::make_error_code(path.empty() ? std::errc::no_such_file_or_directory
                                               : std::errc::file_exists);
    }
    throw std::system_error(ec, "Cannot create the folder \"" + path + "\"");
}

std::string FileSystem::drive(const std::string& path) const {
    return VolumeRoot(path);
}

int FileSystem::driveType(const std::string& path) const {
    return driveTypeOf_(path);
}

FileSystem& ProgramFileSystem() {
    static FileSystem fileSystem;
    return fileSystem;
}

}  // namespace fw::common
