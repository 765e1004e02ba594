/*
 * Path rules that work on the text alone, never on the file system. PathRoot splits off the root,
 * and FileName and ParentFolder work on what follows it with end separators dropped, so a root is
 * never taken for a component.
 */
#include "common/path.h"

namespace fw::common {
namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view DropTrailing(std::string_view text, char separator) {
    while (!text.empty() && text.back() == separator) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name, char separator) {
    std::string out(folder);
    if (!out.empty() && out.back() != separator) out += separator;
    out += name;
    return out;
}

std::string JoinWithSeparator(std::string_view folder, std::string_view name, char separator) {
    std::string out(folder);
    out += separator;
    out += name;
    return out;
}

std::string FoldDoubledSeparators(std::string_view path, char separator) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        out += path[i];
        // The second separator of a pair is skipped, so a third one is copied and only checked
        // against the character after it: "a\\\b" gives "a\\b".
        if (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator) ++i;
    }
    return out;
}

std::string_view PathRoot(std::string_view path, char separator) {
    std::size_t end = 0;
    // A drive is recognised only with the "\" separator, so "C:/x" read with "/" has no root.
    if (separator == '\\' && path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') end = 2;
    while (end < path.size() && path[end] == separator) ++end;
    return path.substr(0, end);
}

std::string FileName(std::string_view path, char separator) {
    const std::string_view rest =
        DropTrailing(path.substr(PathRoot(path, separator).size()), separator);
    const std::size_t last = rest.rfind(separator);
    return std::string(last == std::string_view::npos ? rest : rest.substr(last + 1));
}

std::string ParentFolder(std::string_view path, char separator) {
    const std::string_view root = PathRoot(path, separator);
    const std::string_view rest = DropTrailing(path.substr(root.size()), separator);
    // Nothing after the root, as for "C:\" or "", means there is no parent.
    if (rest.empty()) return {};
    const std::size_t last = rest.rfind(separator);
    // A single component after the root, as in "C:\clip.avi", has the root itself as parent,
    // separator kept.
    if (last == std::string_view::npos) return std::string(root);
    std::string parent(root);
    // Separators between the parent and the last component are dropped: for "/v//clip.avi" rest is
    // "v//clip.avi", the part before the last separator is "v/", and the result is "/v".
    parent += DropTrailing(rest.substr(0, last), separator);
    return parent;
}

std::string Extension(std::string_view path, char separator) {
    const std::string name = FileName(path, separator);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace fw::common
