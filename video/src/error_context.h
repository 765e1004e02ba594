#pragma once

// Errors that rise from inside the component (a decoder, a converter, the container) know
// neither the file nor the stream they are about; the call that knows adds them on the way out.
// Internal to video/.

#include <string>

#include "video/video_error.h"

namespace fw::video {

// `error` as it is when it already names `path`, else with `context` ("Reading the audio of
// 'x' failed") before its words.
inline VideoError namingFile(const VideoError& error, const std::string& path,
                             const std::string& context) {
    if (error.description().find(path) != std::string::npos) return error;
    return VideoError(error.number(), context + ": " + error.what());
}

}  // namespace fw::video
