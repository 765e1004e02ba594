#pragma once

// Reads one stream of a file, decoded, with a decoder of its own. The video and the audio of an
// open file each have one, so that either can be read or seeked on its own. While both read
// forward from the start they may take their packets from one shared demuxer; after a seek or a
// rewind a reader has a demuxer of its own, which skips the other streams.

#include <cstdint>
#include <memory>
#include <string>

struct AVFrame;

namespace fw::video {

class SharedDemuxer;

class StreamReader {
  public:
    // Opens the file for stream `streamIndex`, joining `shared` when it is given and still reads
    // that stream from the start; raises VideoError(kErrorCannotOpen) on failure.
    StreamReader(const std::string& path, int streamIndex, bool codecThreads,
                 std::shared_ptr<SharedDemuxer> shared = nullptr);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // The next decoded frame, owned by the reader until the next call; nullptr at the end of the
    // stream. Packets that fail to decode are skipped.
    const AVFrame* next();
    // Moves the demuxer to the last key packet at or before `timestamp` (in the stream's time
    // base) and clears the decoder; with startOnKey, packets before the next key packet are
    // skipped. False when the file cannot seek there.
    bool seek(std::int64_t timestamp, bool startOnKey);
    // Starts again from the first packet of the file; with startOnKey, from its first key packet.
    void rewind(bool startOnKey = false);
    // Packets before the next key packet are skipped.
    void waitForKey();
    // The byte position and the timestamp (decoding time, else presentation time) of the first
    // packet given to the decoder since the reader was opened, sought or rewound; -1 and
    // INT64_MIN while none was given or the demuxer does not tell.
    std::int64_t firstPacketPos() const;
    std::int64_t firstPacketTime() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
