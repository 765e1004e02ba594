#pragma once

// Reading position in a file's audio: blocks of 16-bit PCM at the source's rate and channel
// count, seeking to the sample of a time, the end time of the last block read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input_index.h"
#include "video/video_file.h"

namespace fw::video {

class PcmConverter;
class SharedDemuxer;
class StreamReader;

class AudioCursor {
  public:
    // `index` must outlive the cursor. The file is opened on the first read, through `shared`
    // when it is given and can still serve the stream.
    AudioCursor(std::string path, int stream, const AudioIndex& index, int sampleRate, int channels,
                std::shared_ptr<SharedDemuxer> shared = nullptr);
    ~AudioCursor();
    AudioCursor(const AudioCursor&) = delete;
    AudioCursor& operator=(const AudioCursor&) = delete;

    // The next `blockBytes` bytes of PCM (rounded down to whole sample frames, at least one),
    // fewer at the end, empty after it.
    Bytes read(int blockBytes);
    void seek(std::int64_t positionMs);
    // Where the next read starts: the end of the last block read (or the seek position).
    std::int64_t positionMs() const { return positionMs_; }
    // Milliseconds from the start of the file's timeline to sample `sample` of the stream.
    std::int64_t msOfSample(std::int64_t sample) const;
    // Where the first sample lies on the file's timeline (see VideoCursor::setStartOffset).
    void setStartOffset(std::int64_t ms) {
        offsetMs_ = ms;
        positionMs_ = ms;
    }

  private:
    void startSeek();
    void fill(size_t bytes);
    void compact();
    int frameBytes() const { return 2 * channels_; }

    std::string path_;
    int stream_;
    const AudioIndex& index_;
    int sampleRate_;
    int channels_;
    std::int64_t offsetMs_ = 0;
    std::shared_ptr<SharedDemuxer> shared_;
    std::unique_ptr<StreamReader> reader_;
    std::unique_ptr<PcmConverter> pcm_;
    std::vector<std::uint8_t> fifo_;  // converted PCM not yet handed out
    size_t fifoStart_ = 0;
    std::int64_t fifoSample_ = 0;  // sample number of the byte at fifoStart_
    bool anchored_ = false;        // fifoSample_ is known: a frame was decoded since open or seek
    bool decoderEnded_ = false;
    bool ended_ = false;
    std::int64_t positionMs_ = 0;
    std::int64_t seekSample_ = -1;  // the sample the next read starts at after a seek
    bool seekPending_ = false;
    bool rewound_ = false;  // this seek already fell back to reading from the start
};

}  // namespace fw::video
