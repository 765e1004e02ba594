#include "ffmpeg_video_file.h"
#include "video/video_component.h"

namespace fw::video {

FfmpegVideoFile::FfmpegVideoFile() = default;

// Destroying an object closes both roles, so an output is always finalised.
FfmpegVideoFile::~FfmpegVideoFile() {
    try {
        Close();
    } catch (...) {
    }
}

void FfmpegVideoFile::Close() {
    closeInput();
    closeOutput();
}

std::string FfmpegVideoFile::VideoCodecName() {
    return inputOpen() ? inputVideoCodecName() : outputVideoCodecName();
}

std::unique_ptr<VideoFile> NewVideoFile() {
    return std::make_unique<FfmpegVideoFile>();
}

}  // namespace fw::video
