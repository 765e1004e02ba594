#pragma once

// Encoders without threads of their own (Windows Media Video, RealVideo and the like) are the
// slowest stage of a conversion by far, and one of them keeps a single core busy while the other
// cores wait. The pictures between two key frames depend on nothing before them, so whole groups
// can be encoded side by side: group g goes to encoder g % n, each on a thread of its own, and
// the packets come out in the order of the frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "encoder_settings.h"

struct AVCodecContext;
struct AVFrame;

namespace fw::video {

class GroupEncoders {
  public:
    // `encoders` are open and alike (the same codec and settings, no reordering delay); they must
    // outlive this object. Every `groupSize` frames starts a group with a key frame, and at most
    // `framesInFlight` pictures are sent and not yet encoded.
    GroupEncoders(std::vector<AVCodecContext*> encoders, int groupSize, int framesInFlight);
    ~GroupEncoders();  // stops and joins the threads; what was not written is dropped
    GroupEncoders(const GroupEncoders&) = delete;
    GroupEncoders& operator=(const GroupEncoders&) = delete;

    // Encodes `frame` as the next frame of the stream (its presentation time in the encoder's
    // time base is the number of frames sent before it). The packets that are ready by then go to
    // `sink`, in order and on the caller's thread. A failure on an encoder's thread is raised here
    // or from finish, as a VideoError(kErrorEncode).
    void send(const AVFrame& frame, const PacketSink& sink);
    // Writes every packet still to come; no send may follow.
    void finish(const PacketSink& sink);

    // Whether an encoder may be run this way: it holds no frames back, has no threads of its own
    // and keeps no state from one pass to another.
    static bool suits(const AVCodecContext& encoder);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
