#pragma once

// One demuxer for the video and the audio reader of an open file while both read forward from
// the start: the file's index is held once, not once per reader. Packets of one stream that turn
// up while the other stream is read wait in a queue of their own. A reader that seeks or starts
// again leaves and goes on with a demuxer of its own, and so does a reader whose queue grows past
// its bound (streams stored far apart). A stream whose reader has not joined yet is queued only
// up to a small bound: past it, its reader opens a demuxer of its own when it starts. Every call
// may come from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVPacket;
struct AVStream;

namespace fw::video {

class SharedDemuxer {
  public:
    // Bounds of a stream's queue, in packets and in bytes of packet data.
    struct Bounds {
        std::size_t packets;
        std::int64_t bytes;
    };
    static constexpr Bounds kJoinedBounds{4096, 8 << 20};
    static constexpr Bounds kWaitingBounds{128, 512 << 10};

    // `streams`: the streams readers may join (negative entries are ignored). The file is opened
    // by the first join.
    SharedDemuxer(std::string path, std::vector<int> streams, Bounds joined = kJoinedBounds,
                  Bounds waiting = kWaitingBounds);
    ~SharedDemuxer();
    SharedDemuxer(const SharedDemuxer&) = delete;
    SharedDemuxer& operator=(const SharedDemuxer&) = delete;

    // Makes the caller the reader of `stream` and calls `use` with the stream (under the lock,
    // which `use` must not keep). False when the stream cannot be read from here any more: it is
    // not one of the streams, it was left or its packets were dropped; the caller reads with a
    // demuxer of its own. Raises VideoError(kErrorCannotOpen) when the file cannot be opened.
    bool join(int stream, const std::function<void(const AVStream&)>& use);

    enum class Read {
        Packet,  // `packet` holds the stream's next packet
        End,     // the file has no more packets of the stream
        Dropped  // the queue outgrew its bound: the reader has left and must go on on its own
    };
    // The next packet of `stream`, which the caller joined.
    Read read(int stream, AVPacket& packet);
    // The reader of `stream` reads no more from here; once no stream is read or waiting, the
    // demuxer is closed.
    void leave(int stream);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
