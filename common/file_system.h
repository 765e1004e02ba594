#pragma once

#include <functional>
#include <string>

#include "common/path.h"

namespace fw::common {

// The file-system services the windows use: the path rules of common/path.h with one separator,
// whether files and folders exist, creating a folder, and the volume a path lies on.
class FileSystem {
  public:
    using DriveTypeSource = std::function<int(const std::string& path)>;

    // `driveTypeOf` gives the drive type of the volume holding a path; by default the system is
    // asked (VolumeDriveType). A program can route it through its platform, and tests through a
    // script, so that CD-ROM sources can be tested without a disc.
    explicit FileSystem(char separator = kNativeSeparator, DriveTypeSource driveTypeOf = {});

    char separator() const { return separator_; }

    std::string fileName(const std::string& path) const { return FileName(path, separator_); }
    std::string parentFolder(const std::string& path) const {
        return ParentFolder(path, separator_);
    }
    std::string extension(const std::string& path) const { return Extension(path, separator_); }

    // Whether `path` names an existing entry that is not a folder.
    bool fileExists(const std::string& path) const;
    bool folderExists(const std::string& path) const;
    // Creates the folder `path`, one level: its parent must exist and the folder must not.
    // Throws std::system_error, whose what() says which folder and why, when it cannot.
    void createFolder(const std::string& path) const;

    // The root of the volume holding `path` ("C:\", or a mount point); "" when not determined.
    std::string drive(const std::string& path) const;
    // The DriveType of the volume holding `path`, which may be the volume's root itself.
    int driveType(const std::string& path) const;

  private:
    char separator_;
    DriveTypeSource driveTypeOf_;
};

// The program-wide file system with native separators and the system's drive types, created on
// first use.
FileSystem& ProgramFileSystem();

}  // namespace fw::common
