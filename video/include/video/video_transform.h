#pragma once

#include "video/video_file.h"

namespace fw::video {

// Turns one decoded frame into an image buffer that ImageFile saves: the frame's size and its
// pixels as decoded (square pixels as stored), laid out as video/image_buffer.h describes, so that
// each save converts once, straight to what its format needs.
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
