#pragma once

#include "video/video_file.h"

namespace fw::video {

// Turns one decoded frame into an image buffer that ImageFile saves (RGB24, the frame's size,
// square pixels as stored).
class VideoTransform {
public:
    VideoTransform();
    ~VideoTransform();
    VideoTransform(const VideoTransform&) = delete;
    VideoTransform& operator=(const VideoTransform&) = delete;

    void SetFrame(const Bytes& frame);  // raises VideoError(kErrorBadBuffer) for a foreign buffer
    Bytes GetImage();                   // empty when no frame was set

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
