#include "lang/language_path.h"

#include <filesystem>
#include <system_error>

#include "lang/case_fold.h"

namespace fw::lang {

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& name, char separator) {
    if (folder.empty()) return name;
    if (folder.back() == separator) return folder + name;
    return folder + separator + name;
}

std::string MatchNameIgnoringCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (name.empty() || fs::exists(fs::path(folder) / name, ec)) return name;
    const std::string wanted = FoldCase(name);
    std::string best;
    bool found = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (FoldCase(entry) == wanted && (!found || entry < best)) {
            best = entry;
            found = true;
        }
    }
    return found ? best : name;
}

std::string LanguageFolderPath(const std::string& programFolder, char separator) {
    return JoinPath(programFolder, MatchNameIgnoringCase(programFolder, kLanguageFolderName),
                    separator);
}

std::string LanguageFilePath(const std::string& programFolder, const std::string& languageFile,
                             char separator) {
    const std::string folder = LanguageFolderPath(programFolder, separator);
    return JoinPath(folder, MatchNameIgnoringCase(folder, languageFile), separator);
}

}  // namespace fw::lang
