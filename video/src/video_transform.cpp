#include "video/video_transform.h"

#include "buffers.h"
#include "image_buffer.h"

namespace fw::video {

// The image keeps the frame's own planes: every save converts once, straight to what its encoder
// takes, and a frame that is only shown never pays for a conversion nobody uses.
struct VideoTransform::State {
    Bytes image;
};

VideoTransform::VideoTransform() : state_(std::make_unique<State>()) {}
VideoTransform::~VideoTransform() = default;

void VideoTransform::SetFrame(const Bytes& frame) {
    state_->image = makePlanarImage(viewFrame(frame));
}

Bytes VideoTransform::GetImage() {
    return state_->image;
}

}  // namespace fw::video
