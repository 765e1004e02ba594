#pragma once

// How many samples each stretch of an audio stream holds, for the file's index. Codecs whose
// packets tell their length exactly (PCM, ADPCM, MPEG audio, AC-3, AAC) are counted from the
// packet sizes; the others (the WMA family, Speex, Vorbis, cook) state no duration, or only one
// rounded to the container's milliseconds, so their packets are decoded and the samples counted
// as the decoder gives them, with the times it gives them: what ReadAudio later delivers.

#include <cstdint>
#include <memory>

struct AVPacket;
struct AVStream;

namespace fw::video {

struct AudioIndex;

class AudioSampleCounter {
  public:
    explicit AudioSampleCounter(const AVStream& stream);
    ~AudioSampleCounter();
    AudioSampleCounter(const AudioSampleCounter&) = delete;
    AudioSampleCounter& operator=(const AudioSampleCounter&) = delete;

    // A packet of the stream, in file order (empty and discarded packets left out).
    void add(const AVPacket& packet);
    // Drains the decoder and fills the index: its time base, rate, pieces and totals.
    void finish(AudioIndex& index);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
