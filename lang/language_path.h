#pragma once

#include <string>

namespace fw::lang {

#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

// Name of the folder beside the executable that holds the language files and their flags.
inline constexpr const char* kLanguageFolderName = "Language";

// `folder` + `separator` + `name`, without doubling a separator that ends `folder`.
std::string JoinPath(const std::string& folder, const std::string& name, char separator);

// The real name of the entry of `folder` whose name equals `name` without regard to case: `name`
// itself when it exists as written, else the first such entry in name order, else `name`. The
// program names its language folder both "Language" and "language" and takes file names from the
// settings store, so on a file system that tells case apart the names are looked up this way.
std::string MatchNameIgnoringCase(const std::string& folder, const std::string& name);

// Program folder + separator + "Language" (as found on disk, see MatchNameIgnoringCase).
std::string LanguageFolderPath(const std::string& programFolder, char separator = kNativeSeparator);

// Path of the language file `languageFile` (name and extension only, e.g. "English.ini"): the
// language folder + separator + the file's name as found on disk.
std::string LanguageFilePath(const std::string& programFolder, const std::string& languageFile,
                             char separator = kNativeSeparator);

}  // namespace fw::lang
