/*
 * Reads language files as INI text and keeps each parsed file in a process-wide cache.
 * LoadProfileFile compares the file's modification time and size with the cached ones and reuses
 * the cached parse when both match. Otherwise it reads the bytes, turns them into UTF-8 with
 * DecodeTextFile and hands them to ProfileFile::Parse, which fills maps keyed by folded names.
 * Lookups fold and trim their arguments the same way, so they match however the file writes the
 * names.
 */
#include "lang/profile_reader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "common/case_fold.h"
#include "common/utf8.h"
#include "lang/text_encoding.h"

namespace fw::lang {
namespace {

namespace fs = std::filesystem;
using common::FirstCharacters;
using common::FoldCase;

// Only space and tab count as blanks; line ends never reach this function because ForEachLine has
// already split on them.
std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Translators quote a value to keep blanks at its ends; either quote character will do, as long as
// the same one opens and closes the value.
std::string_view DropQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Calls `onLine` for every line; CR LF, LF and CR each end a line.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF ends one line, not two: for "a\r\nb" the end is at 1, start
        // moves to 2 and then past the LF to 3.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

struct CacheEntry {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<const ProfileFile> file;
};

std::map<std::string, CacheEntry>& Cache() {
    static std::map<std::string, CacheEntry> cache;
    return cache;
}

}  // namespace

ProfileFile ProfileFile::Parse(const std::string& utf8Text) {
    ProfileFile result;
    std::map<std::string, std::string>* current = nullptr;  // null before the first section
                                                            // and inside a repeated one
    ForEachLine(utf8Text, [&](std::string_view rawLine) {
        const std::string_view line = TrimBlanks(rawLine);
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            // A '[' line with no ']' falls through and is read as a key line, so "[abc=1" gives
            // the key "[abc".
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                const std::string name = FoldCase(TrimBlanks(line.substr(1, close - 1)));
                auto [it, added] = result.sections_.try_emplace(name);
                // A repeated section leaves current null, so its key lines are dropped until the
                // next new section.
                current = added ? &it->second : nullptr;
                return;
            }
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr) return;
        const std::string key = FoldCase(TrimBlanks(line.substr(0, equals)));
        const std::string_view value = DropQuotes(TrimBlanks(line.substr(equals + 1)));
        // try_emplace keeps the first value of a repeated key, and the value is cut by
        // FirstCharacters before it is stored.
        current->try_emplace(key, FirstCharacters(value, kMaxProfileValueLength));
    });
    return result;
}

std::string ProfileFile::value(const std::string& section, const std::string& key) const {
    // Folding and trimming the arguments as Parse does lets value(" Main ", "KEY") find a key
    // written under "[main]".
    const auto s = sections_.find(FoldCase(TrimBlanks(section)));
    if (s == sections_.end()) return {};
    const auto k = s->second.find(FoldCase(TrimBlanks(key)));
    return k == s->second.end() ? std::string() : k->second;
}

bool ProfileFile::has(const std::string& section, const std::string& key) const {
    const auto s = sections_.find(FoldCase(TrimBlanks(section)));
    return s != sections_.end() && s->second.count(FoldCase(TrimBlanks(key))) > 0;
}

std::shared_ptr<const ProfileFile> LoadProfileFile(const std::string& path) {
    auto& cache = Cache();
    std::error_code ec;
    const fs::path file(path);
    const auto modified = fs::last_write_time(file, ec);
    // The size is asked for only when the time was read; after a failure the size stays 0 and ec
    // stays set.
    const std::uintmax_t size = ec ? 0 : fs::file_size(file, ec);
    // A missing path, or one that is not a regular file, also drops any parse cached for it.
    if (ec || !fs::is_regular_file(file, ec)) {
        cache.erase(path);
        return nullptr;
    }
    if (auto it = cache.find(path);
        it != cache.end() && it->second.modified == modified && it->second.size == size) {
        return it->second.file;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        cache.erase(path);
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a hard read error counts here; reaching the end of the file is the normal way the read
    // above stops.
    if (in.bad()) {
        cache.erase(path);
        return nullptr;
    }
    // Callers hold shared pointers, so a parse that is replaced in the cache stays alive for any
    // caller still using it.
    auto parsed = std::make_shared<const ProfileFile>(ProfileFile::Parse(DecodeTextFile(bytes)));
    cache[path] = CacheEntry{modified, size, parsed};
    return parsed;
}

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key) {
    const auto file = LoadProfileFile(path);
    return file ? file->value(section, key) : std::string();
}

void ClearProfileCache() {
    Cache().clear();
}

}  // namespace fw::lang
