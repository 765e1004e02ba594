#pragma once

// Whether a Windows Media (ASF) file is protected by digital rights management. FFmpeg reads such
// a file as if it were not, and its encrypted payloads decode into garbage; the header says so
// with a Content Encryption object (the first DRM), an Extended Content Encryption object (the
// later one), an Advanced Content Encryption object inside the header extension (PlayReady), or
// a stream marked as encrypted. Internal to video/.

#include <string>

namespace fw::video {

// False for files that are not ASF or cannot be read: the caller finds out about those itself.
bool asfIsProtected(const std::string& path);

}  // namespace fw::video
