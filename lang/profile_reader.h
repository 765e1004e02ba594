#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace fw::lang {

// Longest value a lookup returns, in characters; longer values are cut.
inline constexpr std::size_t kMaxProfileValueLength = 254;

// One parsed language file in the INI format: "[name]" lines open sections, "key=value" lines give
// keys of the current section, lines starting with ';' are comments. Names are compared without
// regard to case, blanks around keys and values are dropped, and a value wrapped in one pair of
// double or single quotes loses them (quotes keep blanks at its ends). Where a name occurs twice
// only its first occurrence counts: the first value of a key wins, and a section written a second
// time adds nothing, so a file that a translator appended to keeps the texts it had.
class ProfileFile {
  public:
    // Parses file contents that are already UTF-8 (see DecodeTextFile).
    static ProfileFile Parse(const std::string& utf8Text);

    // The value, cut to kMaxProfileValueLength characters; "" when the section or key is missing.
    std::string value(const std::string& section, const std::string& key) const;
    // Whether the key is written in the section (also with an empty value).
    bool has(const std::string& section, const std::string& key) const;

  private:
    // Folded section name -> folded key name -> value (quotes and blanks already dropped).
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The parsed file at `path`, or nullptr when it cannot be read. Parsed files are kept and reused
// as long as the file's modification time and size stay the same, so repeated lookups do not read
// the file again. Meant for the user-interface thread, like everything that calls it.
std::shared_ptr<const ProfileFile> LoadProfileFile(const std::string& path);

// The value of `key` in `section` of the file at `path`. A missing file, section or key and an
// empty value all read as "".
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key);

// Forgets every parsed file (tests that rewrite a file within the file system's time resolution).
void ClearProfileCache();

}  // namespace fw::lang
