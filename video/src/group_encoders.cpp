#include "group_encoders.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "encode_frame.h"
#include "ffmpeg_ptr.h"
#include "thread_failure.h"
#include "video/video_error.h"

namespace fw::video {

namespace {

struct Work {
    FramePtr frame;
    std::int64_t slot = 0;  // the frame's place in the stream
};

struct Done {
    std::int64_t slot = 0;
    std::vector<PacketPtr> packets;
};

}  // namespace

struct GroupEncoders::State {
    struct Lane {
        AVCodecContext* encoder = nullptr;
        std::int64_t nextPts = 0;  // the encoder's own count: it sees its groups back to back
        std::deque<Work> waiting;
        std::deque<Done> done;
        std::condition_variable_any workArrived;
    };
    std::deque<Lane> lanes;  // a deque: the threads keep references to its elements
    int groupSize = 1;
    int picturesInFlight = 1;  // sent and not yet encoded: what holds memory
    int packetsInFlight = 1;   // sent and not yet written: encoded packets are small
    std::int64_t sent = 0;     // frames handed to the lanes
    std::int64_t encoded = 0;  // frames whose encoding finished
    std::int64_t written = 0;  // frames whose packets went to the sink; the caller's alone
    // The caller, asleep, is woken once `wakeAtEncoded` frames are encoded (room for several
    // frames, not one at a time) or once the frame `wakeForSlot` is, the next it must write.
    bool callerWaits = false;
    std::int64_t wakeAtEncoded = 0;
    std::int64_t wakeForSlot = -1;

    // Each thread is woken only for what it waits for: a lane for its next frame, the caller for
    // room or for the packets it must write next (or a failure).
    std::mutex mutex;
    std::condition_variable awaitedDone;
    std::optional<VideoError> failure;

    Lane& laneOf(std::int64_t slot) {
        return lanes[static_cast<std::size_t>((slot / groupSize) % std::ssize(lanes))];
    }
    void work(std::stop_token stop, Lane& lane);
    // Writes what is ready, in order. Returns once there is room for another frame, or with
    // `all`, once every frame sent is written.
    void drain(const PacketSink& sink, bool all);

    // Declared last: stopped and joined before the lanes they work on go.
    std::vector<std::jthread> threads;
};

GroupEncoders::GroupEncoders(std::vector<AVCodecContext*> encoders, int groupSize,
                             int framesInFlight)
    : state_(new State) {
    State& s = *state_;
    s.groupSize = std::max(groupSize, 1);
    s.picturesInFlight = std::max(framesInFlight, 1);
    // A lane that finished its groups early goes on with the next ones while the packets it made
    // wait for a slower lane's group to be written first.
    s.packetsInFlight = s.picturesInFlight + static_cast<int>(encoders.size()) * s.groupSize;
    for (AVCodecContext* encoder : encoders) s.lanes.emplace_back().encoder = encoder;
    for (State::Lane& lane : s.lanes)
        s.threads.emplace_back([&s, &lane](std::stop_token stop) { s.work(stop, lane); });
}

GroupEncoders::~GroupEncoders() = default;

bool GroupEncoders::suits(const AVCodecContext& encoder) {
    const int ownThreads =
        AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_OTHER_THREADS;
    const int capabilities = encoder.codec->capabilities;
    return (capabilities & AV_CODEC_CAP_DELAY) == 0 && (capabilities & ownThreads) == 0 &&
           encoder.max_b_frames == 0 && encoder.has_b_frames == 0 &&
           (encoder.flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2)) == 0;
}

void GroupEncoders::State::work(std::stop_token stop, Lane& lane) {
    for (;;) {
        Work next;
        {
            std::unique_lock lock(mutex);
            lane.workArrived.wait(lock, stop, [&] { return !lane.waiting.empty() || failure; });
            // Stopped (the output is abandoned): what waits is not encoded.
            if (stop.stop_requested() || lane.waiting.empty() || failure) return;
            next = std::move(lane.waiting.front());
            lane.waiting.pop_front();
        }
        Done result;
        result.slot = next.slot;
        try {
            throwArmedFault(ThreadSite::EncoderGroup);
            // The encoder's time is its own count of frames; the file's is the frame's slot.
            const std::int64_t shift = next.slot - next.frame->pts;
            encodeFrame(
                *lane.encoder, next.frame.get(),
                [&](AVPacket& p) {
                    PacketPtr packet = makePacket();
                    if (!packet)
                        throw VideoError(kErrorEncode, "Out of memory while encoding the video");
                    av_packet_move_ref(packet.get(), &p);
                    if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
                    if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
                    result.packets.push_back(std::move(packet));
                },
                "video");
        } catch (...) {
            {
                std::lock_guard lock(mutex);
                if (!failure) {
                    failure = asVideoError(std::current_exception(), kErrorEncode,
                                           "The video could not be encoded");
                }
            }
            awaitedDone.notify_one();
            for (Lane& other : lanes) other.workArrived.notify_one();
            return;
        }
        next.frame.reset();  // its picture goes back for reuse now, not when the packet is written
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            ++encoded;
            wake = callerWaits && (encoded >= wakeAtEncoded || result.slot == wakeForSlot);
            lane.done.push_back(std::move(result));
        }
        if (wake) awaitedDone.notify_one();
    }
}

void GroupEncoders::State::drain(const PacketSink& sink, bool all) {
    for (;;) {
        Done ready;
        {
            std::unique_lock lock(mutex);
            for (;;) {
                if (failure) throw *failure;
                if (written == sent) return;
                Lane& lane = laneOf(written);
                if (!lane.done.empty()) {
                    ready = std::move(lane.done.front());
                    lane.done.pop_front();
                    break;
                }
                const bool packetsRoom = sent - written < packetsInFlight;
                if (!all && packetsRoom && sent - encoded < picturesInFlight) return;
                const int refill = std::clamp(groupSize / 2, 1, picturesInFlight);
                wakeAtEncoded = sent - picturesInFlight + refill;
                wakeForSlot = all || !packetsRoom ? written : -1;
                callerWaits = true;
                awaitedDone.wait(lock);
                callerWaits = false;
            }
        }
        // The sink writes the file, so only this thread calls it, and in the frames' order.
        for (PacketPtr& packet : ready.packets) sink(*packet);
        ++written;
    }
}

void GroupEncoders::send(const AVFrame& frame, const PacketSink& sink) {
    State& s = *state_;
    FramePtr copy = makeFrame();
    if (!copy || av_frame_ref(copy.get(), &frame) < 0)
        throw VideoError(kErrorEncode, "Out of memory while encoding the video");
    const std::int64_t slot = s.sent;
    State::Lane& lane = s.laneOf(slot);
    copy->pts = lane.nextPts++;
    // Each group opens with a key frame, whatever the encoder counted since its last one.
    copy->pict_type = slot % s.groupSize == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    {
        std::lock_guard lock(s.mutex);
        if (s.failure) throw *s.failure;
        lane.waiting.push_back({std::move(copy), slot});
        ++s.sent;
    }
    lane.workArrived.notify_one();
    s.drain(sink, false);
}

void GroupEncoders::finish(const PacketSink& sink) {
    State& s = *state_;
    s.drain(sink, true);
    // The encoders hold nothing back, so what the end of the stream gives is written last.
    for (State::Lane& lane : s.lanes) encodeFrame(*lane.encoder, nullptr, sink, "video");
}

}  // namespace fw::video
