/*
 * Lets readers of different streams share one demuxer on a file, with every public call serialised
 * by State's mutex. A stream goes from Waiting to Joined through join. When its queue overflows it
 * moves to Gone if it was Waiting, or to Dropped if it was Joined; leave also sends it to Gone.
 * read reports Dropped once and then treats the stream as Gone. State::read serves a stream from
 * its queue first, otherwise it pulls packets from the file, returning its own and queuing those
 * of other live streams. Streams nobody needs are set to AVDISCARD_ALL, and the input context is
 * released once no stream is Waiting or Joined.
 */
#include "shared_demuxer.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "demuxer_reading.h"
#include "ffmpeg_ptr.h"
#include "video/video_error.h"

namespace fw::video {

struct SharedDemuxer::State {
    enum class Member {
        Waiting,  // packets are queued for a reader to come
        Joined,   // a reader takes them
        Dropped,  // its queue outgrew the bound: the reader has yet to hear it
        Gone      // nothing more is read for it here
    };
    // A stream's state, its queued packets and their total data size, which the queue bounds are
    // checked against.
    struct Stream {
        int index = -1;
        Member member = Member::Waiting;
        std::deque<PacketPtr> queue;
        std::int64_t queuedBytes = 0;
    };

    std::string path;
    Bounds joinedBounds;
    Bounds waitingBounds;
    std::mutex mutex;
    std::deque<Stream> streams;  // a deque: its elements never move
    InputContextPtr format;
    bool opened = false;  // once closed, it is not opened again
    // Set once the file has no more packets; from then on only queued packets are handed out.
    bool ended = false;
    // A scratch packet reused for every read from the file.
    PacketPtr packet = makePacket();

    // Null for any index not passed to the constructor.
    Stream* find(int index) {
        auto it = std::find_if(streams.begin(), streams.end(),
                               [&](const Stream& s) { return s.index == index; });
        return it == streams.end() ? nullptr : &*it;
    }

    void open() {
        InputContextPtr opening = openDemuxer(path);
        // An index past the file's stream count is marked Gone, so updateDiscard only indexes
        // streams the file has.
        for (Stream& s : streams)
            if (s.index >= static_cast<int>(opening->nb_streams)) s.member = Member::Gone;
        format = std::move(opening);
        opened = true;
        updateDiscard();
    }

    // Discards every stream first, then re-enables those still Waiting or Joined, so left or
    // overflowed streams are skipped by the demuxer.
    void updateDiscard() {
        if (!format) return;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = AVDISCARD_ALL;
        for (const Stream& s : streams)
            if (s.member == Member::Waiting || s.member == Member::Joined)
                format->streams[s.index]->discard = AVDISCARD_DEFAULT;
    }

    void drop(Stream& s, Member member) {
        s.member = member;
        s.queue.clear();
        s.queuedBytes = 0;
        updateDiscard();
        const bool anyLeft = std::any_of(streams.begin(), streams.end(), [](const Stream& t) {
            return t.member == Member::Waiting || t.member == Member::Joined;
        });
        // Nobody reads from here any more: the demuxer and its index go.
        if (!anyLeft) format.reset();
    }

    void queue(Stream& s, PacketPtr packet) {
        const Bounds& bounds = s.member == Member::Joined ? joinedBounds : waitingBounds;
        // A negative packet size counts as 0 bytes.
        const std::int64_t bytes = std::max(packet->size, 0);
        // For a waiting stream with 500 KiB queued, a 20 KiB packet makes 532480 bytes, which is
        // more than 512 << 10 (524288), so the stream becomes Gone and its queue is freed.
        if (s.queue.size() >= bounds.packets || s.queuedBytes + bytes > bounds.bytes) {
            drop(s, s.member == Member::Joined ? Member::Dropped : Member::Gone);
            return;
        }
        s.queuedBytes += bytes;
        s.queue.push_back(std::move(packet));
    }

    Read read(Stream& s, AVPacket& out) {
        for (;;) {
            if (!s.queue.empty()) {
                av_packet_move_ref(&out, s.queue.front().get());
                s.queuedBytes -= std::max(out.size, 0);
                s.queue.pop_front();
                return Read::Packet;
            }
            // The context is null once every stream has left or overflowed.
            if (ended || !format) return Read::End;
            if (!readFilePacket(*format, *packet)) {
                ended = true;
                // Looping again hands out End, because this stream's queue was already empty.
                continue;
            }
            if (packet->stream_index == s.index) {
                av_packet_move_ref(&out, packet.get());
                return Read::Packet;
            }
            Stream* other = find(packet->stream_index);
            // Packets of Dropped, Gone or unlisted streams are released at once.
            if (other && (other->member == Member::Waiting || other->member == Member::Joined)) {
                PacketPtr kept = makePacket();
                if (!kept) throw std::bad_alloc();
                av_packet_move_ref(kept.get(), packet.get());
                queue(*other, std::move(kept));
            } else {
                av_packet_unref(packet.get());
            }
        }
    }
};

SharedDemuxer::SharedDemuxer(std::string path, std::vector<int> streams, Bounds joined,
                             Bounds waiting)
    : state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    state_->joinedBounds = joined;
    state_->waitingBounds = waiting;
    // Negative and repeated indices are skipped, so each index has at most one entry.
    for (int index : streams)
        if (index >= 0 && !state_->find(index)) state_->streams.emplace_back().index = index;
}

SharedDemuxer::~SharedDemuxer() = default;

bool SharedDemuxer::join(int stream, const std::function<void(const AVStream&)>& use) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    State::Stream* member = s.find(stream);
    if (!member || member->member != State::Member::Waiting) return false;
    // If openDemuxer throws, `opened` stays false, and a later join tries to open the file again.
    if (!s.opened) s.open();
    // Checked again because opening can mark this stream Gone when its index is past the file's
    // stream count.
    if (member->member != State::Member::Waiting || !s.format) return false;
    member->member = State::Member::Joined;
    // `use` runs while the mutex is held, so it must not call back into this object.
    use(*s.format->streams[stream]);
    return true;
}

SharedDemuxer::Read SharedDemuxer::read(int stream, AVPacket& packet) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    State::Stream* member = s.find(stream);
    if (!member || member->member == State::Member::Gone) return Read::End;
    // The overflow is reported once; after that the stream reads as ended here.
    if (member->member == State::Member::Dropped) {
        member->member = State::Member::Gone;
        return Read::Dropped;
    }
    return s.read(*member, packet);
}

void SharedDemuxer::leave(int stream) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    State::Stream* member = s.find(stream);
    // Leaving clears the queue and may release the input context when no other stream is still
    // live.
    if (member && member->member != State::Member::Gone) s.drop(*member, State::Member::Gone);
}

}  // namespace fw::video
