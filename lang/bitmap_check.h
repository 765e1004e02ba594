#pragma once

#include <string>

namespace fw::lang {

// Checks that the file at `path` is a readable Windows bitmap: the "BM" file header, a known
// information-header size, a non-empty size, a pixel-data offset inside the file and, for
// uncompressed pictures, all the rows present. Returns "" when it is, else what is wrong.
std::string BitmapProblem(const std::string& path);

}  // namespace fw::lang
