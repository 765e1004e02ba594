/*
 * Rules for the source list: dropped paths are tidied and their extensions checked, duplicates are
 * tested exactly, and adding an entry keeps the horizontal extent at the widest width measured.
 * Removals walk the indexes downward and drop the output with the same index, keeping outputs
 * index-parallel to sources.
 */
#include "sources/source_list.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/case_fold.h"
#include "common/native_path.h"

namespace fw::sources {

std::string SourcePath(const std::string& path, char separator) {
    // Only with the backslash separator and exactly two leading ones: "\\server\clip.avi" keeps
    // its first '\' and folds the rest from index 1, giving "\\server\clip.avi". With three
    // leading backslashes the path is not a network path and they fold to one.
    const bool network = separator == '\\' && path.size() > 2 && path[0] == separator &&
                         path[1] == separator && path[2] != separator;
    if (!network) return common::FoldDoubledSeparators(path, separator);
    return path.substr(0, 1) +
           common::FoldDoubledSeparators(std::string_view(path).substr(1), separator);
}

bool IsSourceExtension(const std::string& path, char separator) {
    static constexpr std::array<std::string_view, 5> kExtensions = {"avi", "mpg", "mpeg", "wmv",
                                                                    "asf"};
    // The extension is folded, so "CLIP.AVI" matches; a path with no extension matches nothing.
    const std::string extension = common::FoldCase(common::Extension(path, separator));
    for (std::string_view accepted : kExtensions) {
        if (extension == accepted) return true;
    }
    return false;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // With the error_code form, a failing check gives false instead of throwing; an empty path is
    // refused before the check.
    return !path.empty() && std::filesystem::is_directory(common::NativePath(path), error);
}

bool IsInList(const ui::Control& list, const std::string& path) {
    for (const std::string& entry : list.items()) {
        if (entry == path) return true;
    }
    return false;
}

int AddItemWithExtent(ui::Platform& platform, ui::Control& target, ui::Control& measured,
                      const std::string& text) {
    // The extent only ever grows here, so it is the widest width measured so far.
    const int width = platform.listTextWidth(measured, text) + platform.verticalScrollBarWidth();
    if (width > measured.horizontalExtent()) measured.setHorizontalExtent(width);
    target.addItem(text);
    // addItem appended the text, so the new entry is the last.
    return target.itemCount() - 1;
}

void RemoveSelectedSources(ui::Control& sources, ui::Control& outputs) {
    // Going downward keeps the indexes not yet visited valid after each removal.
    for (int i = sources.itemCount() - 1; i >= 0; --i) {
        if (!sources.selected(i)) continue;
        sources.removeItem(i);
        // The planned outputs may be shorter than the sources (none planned yet).
        if (i < outputs.itemCount()) outputs.removeItem(i);
    }
}

void RemoveAllSources(ui::Control& sources, ui::Control& outputs) {
    for (int i = sources.itemCount() - 1; i >= 0; --i) {
        sources.removeItem(i);
        if (i < outputs.itemCount()) outputs.removeItem(i);
    }
}

}  // namespace fw::sources
