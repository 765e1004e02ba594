#pragma once

// How far the parse of a file has got, in percent, for the parsing progress event. The reader's
// byte position is the measure while it moves forward; in a file whose streams are not
// interleaved (every video chunk, then every audio chunk) the reader jumps between the two parts,
// and the bytes of the packets read so far are the measure from then on. Never goes back.
// Internal to video/.

#include <cstdint>

namespace fw::video {

class ParseProgress {
  public:
    explicit ParseProgress(std::int64_t fileSize) : fileSize_(fileSize) {}
    // After a packet of `packetBytes` bytes was read with the reader at `position`: the
    // percent, 0..99 (100 is the caller's, when the parse is done).
    int update(std::int64_t position, std::int64_t packetBytes);

  private:
    std::int64_t fileSize_;
    std::int64_t consumed_ = 0;
    std::int64_t lastPosition_ = 0;
    bool jumping_ = false;
    int percent_ = 0;
};

}  // namespace fw::video
