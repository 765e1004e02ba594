/*
 * Builds the path of the language folder and of a language file in it, taking each name's spelling
 * from what MatchNameIgnoringCase finds in the enclosing folder, so both levels use the case found
 * on disk.
 */
#include "lang/language_path.h"

#include "common/name_lookup.h"

namespace fw::lang {

using common::JoinPath;
using common::MatchNameIgnoringCase;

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
