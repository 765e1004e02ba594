#include "stream_reader.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "demuxer_reading.h"
#include "ffmpeg_ptr.h"
#include "open_failure.h"
#include "shared_demuxer.h"
#include "video/video_error.h"

namespace fw::video {

namespace {

// A decoder that keeps failing without taking any new input is broken for good.
constexpr int kMaxErrorsWithoutInput = 64;
// Standard definition, PAL's 720x576, and less.
constexpr std::int64_t kOneThreadPixels = 720 * 576;

}  // namespace

struct StreamReader::State {
    std::string path;
    int streamIndex = -1;
    bool codecThreads = false;
    InputContextPtr format;
    CodecContextPtr decoder;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    bool draining = false;
    bool waitForKey = false;  // after a seek the decoder must start on a key packet
    bool sawPacket = false;   // a packet went to the decoder since the last open or seek
    std::int64_t firstPos = -1;
    std::int64_t firstTime = AV_NOPTS_VALUE;
    int errorsWithoutInput = 0;
    // While `joined`, packets come from the demuxer shared with the file's other reader;
    // `taken` counts them, so that a demuxer of our own can go on after the last one.
    std::shared_ptr<SharedDemuxer> shared;
    bool joined = false;
    std::int64_t taken = 0;

    ~State() { leaveShared(); }

    void leaveShared() {
        if (joined) shared->leave(streamIndex);
        joined = false;
    }

    void openFormat() {
        format.reset();
        format = openDemuxer(path);
        if (streamIndex < 0 || streamIndex >= static_cast<int>(format->nb_streams))
            fail(AVERROR_STREAM_NOT_FOUND);
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard =
                static_cast<int>(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }

    // Reads on from a demuxer of our own, after the `taken` packets of our stream that came
    // from the shared one.
    void continueAlone() {
        leaveShared();
        openFormat();
        PacketPtr skipped = makePacket();
        for (std::int64_t n = 0; n < taken;) {
            if (!readFilePacket(*format, *skipped)) return;
            if (skipped->stream_index == streamIndex) ++n;
            av_packet_unref(skipped.get());
        }
    }

    void open() {
        leaveShared();
        openFormat();
        openDecoder(*format->streams[streamIndex]);
    }

    // Joins the shared demuxer when it still reads our stream from the start.
    bool openShared() {
        if (!shared) return false;
        return shared->join(streamIndex, [this](const AVStream& stream) {
            joined = true;
            taken = 0;
            openDecoder(stream);
        });
    }

    void openDecoder(const AVStream& stream) {
        int code;
        const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
        if (!codec) fail(AVERROR_DECODER_NOT_FOUND);
        decoder.reset(avcodec_alloc_context3(codec));
        if (!decoder) fail(AVERROR(ENOMEM));
        if ((code = avcodec_parameters_to_context(decoder.get(), stream.codecpar)) < 0) fail(code);
        decoder->pkt_timebase = stream.time_base;
        if (codecThreads) {
            // Pictures up to standard definition decode on one thread faster than any encoder
            // here takes them; threads there only pass every frame between them, waking and
            // waiting on cores the encoders want (on two cores, conversions of a 640x480 MPEG-4
            // source took 5 to 15 % longer with them). Larger ones get one thread per core.
            // FFmpeg's own choice adds one more, which on a machine whose cores the converting
            // and encoding threads keep busy too only competes with them: on two cores it cost
            // H.264 conversions about 4 % more processor time for no gain in speed.
            const std::int64_t pixels =
                static_cast<std::int64_t>(stream.codecpar->width) * stream.codecpar->height;
            const bool small = pixels > 0 && pixels <= kOneThreadPixels;
            decoder->thread_count =
                small ? 1 : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
            decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        }
        if ((code = avcodec_open2(decoder.get(), codec, nullptr)) < 0) fail(code);
        draining = false;
        waitForKey = false;
        errorsWithoutInput = 0;
        sawPacket = false;
    }

    [[noreturn]] void fail(int code) const {
        throw VideoError(kErrorCannotOpen,
                         "Cannot open '" + path + "': " + openFailureReason(code));
    }

    // The next packet of our stream that the decoder should see; false at the end of the file.
    bool readPacket() {
        for (;;) {
            if (joined) {
                const SharedDemuxer::Read read = shared->read(streamIndex, *packet);
                if (read == SharedDemuxer::Read::End) return false;
                if (read == SharedDemuxer::Read::Dropped) {
                    continueAlone();
                    continue;
                }
                ++taken;
            } else if (!readFilePacket(*format, *packet)) {
                return false;
            }
            // Empty packets (dropped frames of AVI files) would tell the decoder to drain.
            if (packet->stream_index != streamIndex || packet->size <= 0 ||
                (packet->flags & AV_PKT_FLAG_DISCARD) ||
                (waitForKey && !(packet->flags & AV_PKT_FLAG_KEY))) {
                av_packet_unref(packet.get());
                continue;
            }
            waitForKey = false;
            if (!sawPacket) {
                sawPacket = true;
                firstPos = packet->pos;
                firstTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            }
            return true;
        }
    }

    const AVFrame* next() {
        if (!decoder) return nullptr;  // reopening the file failed: nothing more to read
        for (;;) {
            av_frame_unref(frame.get());
            const int code = avcodec_receive_frame(decoder.get(), frame.get());
            if (code == 0) {
                errorsWithoutInput = 0;
                return frame.get();
            }
            if (code == AVERROR_EOF) return nullptr;
            if (code != AVERROR(EAGAIN)) {
                // A broken frame: skip it and go on with the next one.
                if (++errorsWithoutInput > kMaxErrorsWithoutInput) return nullptr;
                continue;
            }
            if (draining) return nullptr;
            if (!readPacket()) {
                avcodec_send_packet(decoder.get(), nullptr);
                draining = true;
                continue;
            }
            errorsWithoutInput = 0;
            avcodec_send_packet(decoder.get(), packet.get());  // a failure only skips the packet
            av_packet_unref(packet.get());
        }
    }
};

StreamReader::StreamReader(const std::string& path, int streamIndex, bool codecThreads,
                           std::shared_ptr<SharedDemuxer> shared)
    : state_(std::make_unique<State>()) {
    state_->path = path;
    state_->streamIndex = streamIndex;
    state_->codecThreads = codecThreads;
    state_->shared = std::move(shared);
    if (!state_->openShared()) state_->open();
}

StreamReader::~StreamReader() = default;

const AVFrame* StreamReader::next() {
    return state_->next();
}

bool StreamReader::seek(std::int64_t timestamp, bool startOnKey) {
    State& s = *state_;
    if (s.joined) {
        // The other reader goes on where it is: seek with a demuxer of our own.
        s.leaveShared();
        try {
            s.openFormat();
        } catch (const VideoError&) {
            s.format.reset();
        }
    }
    if (!s.format || !s.decoder) return false;
    if (av_seek_frame(s.format.get(), s.streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(s.decoder.get());
    s.draining = false;
    s.waitForKey = startOnKey;
    s.errorsWithoutInput = 0;
    s.sawPacket = false;
    return true;
}

void StreamReader::rewind(bool startOnKey) {
    // Opening again is the one way back to the first packet that every demuxer supports,
    // including files whose index is missing.
    state_->decoder.reset();
    state_->format.reset();
    state_->open();
    state_->waitForKey = startOnKey;
}

void StreamReader::waitForKey() {
    state_->waitForKey = true;
}

std::int64_t StreamReader::firstPacketPos() const {
    return state_->sawPacket ? state_->firstPos : -1;
}

std::int64_t StreamReader::firstPacketTime() const {
    return state_->sawPacket ? state_->firstTime : AV_NOPTS_VALUE;
}

}  // namespace fw::video
