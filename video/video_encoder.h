#pragma once

#include <cstdint>
#include <memory>

#include "video/buffers.h"
#include "video/encoder_settings.h"

struct AVCodecContext;

namespace fw::video {

// Scales frames to the output size and pixel format and encodes them at a constant frame rate:
// a frame is placed by its time, so frames are dropped or the previous one repeated to keep the
// video in step with the clock.
class VideoEncoder {
  public:
    explicit VideoEncoder(const VideoEncoderSettings& settings);  // raises kErrorCannotCreate
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const AVCodecContext& context() const;
    // `timeMs` is the frame's time relative to the start of the output.
    void write(const FrameView& frame, std::int64_t timeMs, const PacketSink& sink);
    // Drains the encoder; no write may follow.
    void finish(const PacketSink& sink);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
