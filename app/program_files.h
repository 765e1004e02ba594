#pragma once

#include <string>

namespace fw::app {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A file beside the executable: the program folder (no trailing separator) + separator + name.
inline std::string InProgramFolder(const std::string& programFolder, const std::string& name) {
    return programFolder + kPathSeparator + name;
}

inline constexpr const char* kSkinFile = "FWSkin.skn";
inline constexpr const char* kSplashFile = "KVLFWS.spl";

}  // namespace fw::app
