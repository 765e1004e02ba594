#pragma once

#include <string>

namespace fw::common {

// The real name of the entry of `folder` whose name equals `name` without regard to case: `name`
// itself when it exists as written, else the first such entry in name order, else `name`. Names
// that the program writes in more than one spelling, or takes from the settings store, are found
// this way on a file system that tells case apart.
std::string MatchNameIgnoringCase(const std::string& folder, const std::string& name);

}  // namespace fw::common
