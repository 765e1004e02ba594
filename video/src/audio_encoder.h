#pragma once

#include <cstdint>
#include <memory>

#include "buffers.h"
#include "encoder_settings.h"

struct AVCodecContext;

namespace fw::video {

// Resamples and re-channels audio blocks to what the encoder accepts and encodes them. Blocks are
// placed by their time: a gap is filled with silence and an overlap dropped, so the track stays
// as long as the time it covers.
class AudioEncoder {
  public:
    explicit AudioEncoder(const AudioEncoderSettings& settings);  // raises kErrorCannotCreate
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    const AVCodecContext& context() const;
    // `timeMs` is the time of the block's first sample relative to the start of the output.
    void write(const AudioView& block, std::int64_t timeMs, const PacketSink& sink);
    // Encodes what is left (the last frame padded with silence when the codec needs whole
    // frames) and drains the encoder; no write may follow.
    void finish(const PacketSink& sink);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
