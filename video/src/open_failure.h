#pragma once

// Why a file cannot be opened, in a user's words, with the library's own reason after them.
// Internal to video/.

#include <string>

namespace fw::video {

std::string openFailureReason(int code);

}  // namespace fw::video
