/*
 * Splits what follows the root into components and drops empty and "." ones. ".." is resolved
 * against a stack of the kept components, and the result is rejoined with single separators.
 * SamePath compares these forms after reading relative paths from the current folder.
 */
#include "common/same_path.h"

#include <vector>

namespace fw::common {

std::string NormalPath(std::string_view path, char separator) {
    const std::string_view root = PathRoot(path, separator);
    std::vector<std::string_view> parts;
    std::string_view rest = path.substr(root.size());
    while (!rest.empty()) {
        const std::size_t end = rest.find(separator);
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." cancels the previous component unless that one is itself a kept "..", so
            // "../../a" keeps both.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                continue;
            }
            if (!root.empty()) continue;  // above the root is the root
        }
        parts.push_back(part);
    }
    // A root is spelled with one separator after its drive, however it was typed.
    std::string out(root);
    // Trailing separators are popped while two of them end the root: "E:\\\" becomes "E:\" and
    // "//" becomes "/".
    while (out.size() > 1 && out.back() == separator && out[out.size() - 2] == separator) {
        out.pop_back();
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string ComparablePath(std::string_view path, std::string_view currentFolder, char separator) {
    // Only a rootless path is joined to the current folder. With an empty folder, a relative path
    // is compared as written.
    if (PathRoot(path, separator).empty() && !currentFolder.empty()) {
        return NormalPath(JoinPath(currentFolder, path, separator), separator);
    }
    return NormalPath(path, separator);
}

bool SamePath(std::string_view a, std::string_view b, std::string_view currentFolder,
              char separator) {
    return ComparablePath(a, currentFolder, separator) ==
           ComparablePath(b, currentFolder, separator);
}

}  // namespace fw::common
