#pragma once

#include <string>

#include "common/path.h"

namespace fw::app {

// A file beside the executable: the program folder (no trailing separator) + separator + name.
inline std::string InProgramFolder(const std::string& programFolder, const std::string& name) {
    return programFolder + common::kNativeSeparator + name;
}

inline constexpr const char* kSkinFile = "FWSkin.skn";
inline constexpr const char* kSplashFile = "KVLFWS.spl";

}  // namespace fw::app
