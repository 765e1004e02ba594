#pragma once

#include <string>
#include <string_view>

namespace fw::common {

// Lower-case form of a UTF-8 text for comparisons that ignore case: ASCII, the Latin-1 and
// Latin Extended-A letters, Greek and Cyrillic, which covers the names of language files and of
// their sections and keys. Other characters are kept as they are.
std::string FoldCase(std::string_view utf8);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace fw::common
