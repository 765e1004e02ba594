#pragma once

// Turns decoded audio of any sample format, rate and layout into interleaved signed 16-bit PCM
// at one fixed rate and channel count.

#include <cstdint>
#include <memory>
#include <vector>

struct AVFrame;

namespace fw::video {

class PcmConverter {
  public:
    PcmConverter(int sampleRate, int channels);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // Appends the frame's audio to `out`; returns the sample frames appended.
    int convert(const AVFrame& frame, std::vector<std::uint8_t>& out);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
