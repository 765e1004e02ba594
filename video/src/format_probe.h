#pragma once

// Recognises container families by the first bytes of a file, whatever its extension.

#include <string>

namespace fw::video {

bool looksLikeAvi(const std::string& path);   // RIFF....AVI  (also AVIX/AVI  extended files)
bool looksLikeMpeg(const std::string& path);  // MPEG pack, system or sequence header; transport
bool looksLikeAsf(const std::string& path);   // ASF header object GUID

}  // namespace fw::video
