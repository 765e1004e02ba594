#pragma once

// The size of a video stream's pictures when the file's headers leave it out: a DVD menu's one
// still picture is complete only at the end of the stream, after the part of the file that the
// headers are read from, so only decoding it tells its size.

#include <string>

namespace fw::video {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool known() const { return width > 0 && height > 0; }
};

// Decodes stream `stream` of the file up to its first picture; nothing known when none decodes.
PictureSize decodedPictureSize(const std::string& path, int stream);

}  // namespace fw::video
