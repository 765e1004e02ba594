/*
 * Finds the spelling a name has in the folder by comparing the FoldCase form of every entry. A
 * name that exists as typed is returned without listing the folder.
 */
#include "common/name_lookup.h"

#include <filesystem>
#include <system_error>

#include "common/case_fold.h"
#include "common/native_path.h"

namespace fw::common {

namespace fs = std::filesystem;

std::string MatchNameIgnoringCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (name.empty() || fs::exists(NativePath(folder) / NativePath(name), ec)) return name;
    const std::string wanted = FoldCase(name);
    std::string best;
    bool found = false;
    for (fs::directory_iterator it(NativePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = Utf8Text(it->path().filename());
        // Keeping the smallest name, compared byte by byte, makes the choice independent of
        // directory order.
        if (FoldCase(entry) == wanted && (!found || entry < best)) {
            best = entry;
            found = true;
        }
    }
    return found ? best : name;
}

}  // namespace fw::common
