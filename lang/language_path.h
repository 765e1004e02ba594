#pragma once

#include <string>

#include "common/path.h"

namespace fw::lang {

// Name of the folder beside the executable that holds the language files and their flags.
inline constexpr const char* kLanguageFolderName = "Language";

// Program folder + separator + "Language". The folder is written "Language" and "language" in
// different places and a settings store may hold a file name in any case, so on a file system that
// tells case apart the folder and the file are looked up without regard to case
// (common::MatchNameIgnoringCase) and the names found on disk are used.
std::string LanguageFolderPath(const std::string& programFolder,
                               char separator = common::kNativeSeparator);

// Path of the language file `languageFile` (name and extension only, e.g. "English.ini"): the
// language folder + separator + the file's name as found on disk.
std::string LanguageFilePath(const std::string& programFolder, const std::string& languageFile,
                             char separator = common::kNativeSeparator);

}  // namespace fw::lang
