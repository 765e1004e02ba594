#pragma once

#include <memory>

#include "video/video_file.h"

namespace fw::video {

// A video file of the component, in neither role until it is opened or set up.
std::unique_ptr<VideoFile> NewVideoFile();

}  // namespace fw::video
