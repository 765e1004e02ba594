#pragma once

#include <filesystem>
#include <string>

namespace fw::common {

// The program keeps paths as UTF-8 text; the file system wants its own path type. Going through
// char8_t keeps non-ASCII names intact on systems whose narrow strings are not UTF-8.
inline std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace fw::common
