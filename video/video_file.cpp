#include "video/video_file.h"

namespace fw::video {

VideoFile::VideoFile() = default;

// Destroying an object closes both roles, so an output is always finalised.
VideoFile::~VideoFile() {
    try {
        Close();
    } catch (...) {
    }
}

void VideoFile::Close() {
    closeInput();
    closeOutput();
}

std::string VideoFile::VideoCodecName() {
    return inputOpen() ? inputVideoCodecName() : outputVideoCodecName();
}

}  // namespace fw::video
