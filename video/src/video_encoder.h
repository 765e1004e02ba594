#pragma once

#include <cstdint>
#include <memory>

#include "buffers.h"
#include "encoder_settings.h"

struct AVCodecContext;
struct AVFrame;

namespace fw::video {

struct EncoderFrameRelease {
    void operator()(AVFrame* frame) const;
};
// A frame already in the encoder's size and pixel format.
using EncoderFrame = std::unique_ptr<AVFrame, EncoderFrameRelease>;

// Scales frames to the output size and pixel format and encodes them at a constant frame rate:
// a frame is placed by its time, so frames are dropped or the previous one repeated to keep the
// video in step with the clock. Converting and placing may run on two threads at once (one
// thread each), so the scaling of one frame overlaps the encoding of the one before.
class VideoEncoder {
  public:
    explicit VideoEncoder(const VideoEncoderSettings& settings);  // raises kErrorCannotCreate
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const AVCodecContext& context() const;
    // Whether the encoding runs on threads of the encoder's own, so that whoever places frames
    // only hands them over and needs no thread of its own to keep the decoding going meanwhile.
    bool encodesOnOwnThreads() const;
    // `frame` views the bytes of `storage`: they are used in place when the encoder can take them
    // as they are, and given back for reuse otherwise.
    EncoderFrame convert(const FrameView& frame, Bytes&& storage);
    // `timeMs` is the frame's time relative to the start of the output.
    void place(EncoderFrame frame, std::int64_t timeMs, const PacketSink& sink);
    // Shows the last frame placed until `timeMs` (relative to the start of the output), so that
    // a picture that stops long before the sound (a menu's still picture) stays until it ends.
    void holdUntil(std::int64_t timeMs, const PacketSink& sink);
    // Drains the encoder; no write may follow.
    void finish(const PacketSink& sink);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
