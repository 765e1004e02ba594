#pragma once

#include <string>
#include <string_view>

#include "common/path.h"

namespace fw::common {

// `path` as the file system reads it, spelled one way only: the root kept as PathRoot gives it,
// doubled separators and "." components dropped, ".." taking away the component before it (never
// the root; at the start of a relative path it stays), no separator at the end. Letter case is
// kept, as the file systems the program writes to tell names apart by case.
// "/v//a/./b/../clip.avi" gives "/v/a/clip.avi", "E:\\\out\" with "\" gives "E:\out".
std::string NormalPath(std::string_view path, char separator = kNativeSeparator);

// Whether two paths name the same entry by their spelling: equal after NormalPath. A relative
// path is read from `currentFolder` first. Links are not followed; an entry that exists is found
// by its existence anyway.
bool SamePath(std::string_view a, std::string_view b, std::string_view currentFolder = {},
              char separator = kNativeSeparator);

// NormalPath of `path` read from `currentFolder` when it is relative; what SamePath compares.
std::string ComparablePath(std::string_view path, std::string_view currentFolder = {},
                           char separator = kNativeSeparator);

}  // namespace fw::common
