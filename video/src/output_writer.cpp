#include "output_writer.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "audio_encoder.h"
#include "byte_pool.h"
#include "error_context.h"
#include "ffmpeg_ptr.h"
#include "thread_failure.h"
#include "video/video_error.h"
#include "video_encoder.h"

namespace fw::video {

namespace {

// Frames and blocks waiting for the writer's thread; a few are enough to keep it busy.
constexpr std::size_t kQueueCapacity = 8;
// How long the first items of one stream wait for the other stream's first item.
constexpr std::int64_t kHoldMs = 2000;
// A picture that stops more than this before the sound is shown until the sound ends.
constexpr std::int64_t kStillPictureMs = 1000;
constexpr std::size_t kHoldCapacity = 128;

struct Job {
    EncoderFrame frame;              // video, already converted
    Bytes block;                     // audio, until it is encoded
    std::vector<PacketPtr> packets;  // audio, encoded
    bool holdPicture = false;        // video: the last picture is shown on until timeMs
    std::int64_t timeMs = 0;
};

}  // namespace

struct OutputWriter::State {
    std::string path;
    OutputContextPtr format;
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> audio;
    bool wantVideo = true;
    bool wantAudio = true;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    bool started = false;  // streams decided
    bool headerWritten = false;
    bool closed = false;
    // The output's time zero: the earlier of the two streams' first times. Until both streams
    // have given their first frame or block, what arrives waits in `held` with its source time,
    // so the streams keep their distance whichever one the caller happens to write first.
    std::optional<std::int64_t> originMs;
    std::optional<std::int64_t> firstVideoMs;
    std::optional<std::int64_t> firstAudioMs;
    std::optional<std::int64_t> audioEndMs;  // where the last block written ends, source time
    std::optional<std::int64_t> videoEndMs;  // time of the last frame written, source time
    std::int64_t pictureHeldMs = 0;          // source time the last picture is shown until so far
    void holdStillPicture();
    std::deque<std::pair<Job, std::int64_t>> held;
    void submit(Job job, std::int64_t positionMs, bool isVideo);
    void release();

    // Encoding and muxing run on a thread of their own behind the caller, who goes on decoding,
    // unless the video encoder has threads of its own; the jobs keep their order, and a failure
    // there (whatever was thrown) surfaces from the next write or from close.
    bool synchronous = false;  // jobs run on the caller's thread (no thread, or no need of one)
    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<Job> jobs;
    bool stopping = false;
    std::optional<VideoError> failure;
    bool failureReported = false;  // raised from a write already: close does not raise it again

    void post(Job job);
    // Audio is encoded on the caller's thread as it is posted: the writer's thread, which the
    // video encoder keeps busy, only puts the packets into the file.
    void encodeAudio(Job& job);
    void run(Job& job);
    void work(std::stop_token stop);
    void fail(const std::exception_ptr& error);  // on the worker: keeps the first failure
    VideoError failureOf(const std::exception_ptr& error) const;
    void stopWorker();

    void start();
    void begin();  // start for a write: a header that could not be written fails every write
    bool startFailed = false;
    void addStream(const AVCodecContext& encoder, AVStream*& stream);
    // Writes the header of a file with both streams into memory: what the container refuses
    // is found out before the file is made.
    void tryHeader(const std::string& muxer);
    void writePacket(AVPacket& packet, const AVCodecContext& encoder, AVStream& stream);

    // Declared last, so that on every path out (a constructor that throws, a writer destroyed
    // unclosed) it is stopped and joined before the encoders and the file it uses go.
    std::jthread worker;
};

OutputWriter::OutputWriter(const OutputSettings& settings) : state_(new State) {
    State& s = *state_;
    s.path = settings.path;
    const std::string cannotMake = "\"" + settings.path + "\" cannot be made: ";
    AVFormatContext* raw = nullptr;
    int result = avformat_alloc_output_context2(&raw, nullptr, settings.muxer.c_str(),
                                                settings.path.c_str());
    s.format.reset(raw);
    if (result < 0 || !raw) {
        throw VideoError(kErrorCannotCreate, cannotMake + "this program cannot write " +
                                                 settings.muxer + " files (" +
                                                 ffmpegReason(result) + ")");
    }
    const bool globalHeader = (raw->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    // Everything that can refuse the source is tried before the file is made, so that a refusal
    // leaves no file behind.
    try {
        if (settings.video) {
            VideoEncoderSettings video = *settings.video;
            video.globalHeader = globalHeader;
            s.video = std::make_unique<VideoEncoder>(video);
        }
        if (settings.audio) {
            AudioEncoderSettings audio = *settings.audio;
            audio.globalHeader = globalHeader;
            s.audio = std::make_unique<AudioEncoder>(audio);
        }
        s.tryHeader(settings.muxer);
    } catch (const VideoError& e) {
        throw VideoError(kErrorCannotCreate, cannotMake + e.what());
    }
    result = avio_open(&s.format->pb, settings.path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        throw VideoError(kErrorCannotCreate, cannotMake + "the file cannot be written there (" +
                                                 ffmpegReason(result) + ")");
    }
}

OutputWriter::~OutputWriter() {
    try {
        close();
    } catch (...) {
    }
}

void OutputWriter::includeVideo(bool include) {
    state_->wantVideo = include;
}
void OutputWriter::includeAudio(bool include) {
    state_->wantAudio = include;
}

namespace {

AVStream* newStream(AVFormatContext& format, const AVCodecContext& encoder,
                    const std::string& path) {
    AVStream* stream = avformat_new_stream(&format, nullptr);
    if (!stream) throw VideoError(kErrorEncode, "Out of memory writing \"" + path + "\"");
    const int result = avcodec_parameters_from_context(stream->codecpar, &encoder);
    if (result < 0) {
        throw VideoError(kErrorEncode, "The streams of \"" + path +
                                           "\" cannot be set up: " + ffmpegReason(result));
    }
    stream->time_base = encoder.time_base;
    // The encoder's buffer model and the like, which muxers such as MPEG's size themselves by.
    for (int i = 0; i < encoder.nb_coded_side_data; ++i) {
        const AVPacketSideData& data = encoder.coded_side_data[i];
        std::uint8_t* copy = av_stream_new_side_data(stream, data.type, data.size);
        if (copy) std::memcpy(copy, data.data, data.size);
    }
    if (encoder.codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->avg_frame_rate = encoder.framerate;
        stream->r_frame_rate = encoder.framerate;
        stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
    }
    return stream;
}

struct DynamicBufferRelease {
    void operator()(AVIOContext* io) const {
        std::uint8_t* bytes = nullptr;
        avio_close_dyn_buf(io, &bytes);
        av_free(bytes);
    }
};

}  // namespace

void OutputWriter::State::addStream(const AVCodecContext& encoder, AVStream*& stream) {
    stream = newStream(*format, encoder, path);
}

void OutputWriter::State::tryHeader(const std::string& muxer) {
    if (!video && !audio) return;
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, muxer.c_str(), path.c_str()) < 0 || !raw)
        return;  // the real file reports it
    OutputContextPtr trial(raw);
    if (video) newStream(*trial, video->context(), path);
    if (audio) newStream(*trial, audio->context(), path);
    AVIOContext* io = nullptr;
    if (avio_open_dyn_buf(&io) < 0) return;
    std::unique_ptr<AVIOContext, DynamicBufferRelease> buffer(io);
    trial->pb = io;
    const int result = avformat_write_header(trial.get(), nullptr);
    trial->pb = nullptr;
    if (result < 0) {
        throw VideoError(
            kErrorCannotCreate,
            "a " + muxer + " file cannot hold this video and audio (" + ffmpegReason(result) + ")");
    }
}

void OutputWriter::State::start() {
    if (started) return;
    started = true;
    if (video && wantVideo) addStream(video->context(), videoStream);
    if (audio && wantAudio) addStream(audio->context(), audioStream);
    if (!videoStream && !audioStream) return;  // nothing to write: the file stays empty
    const int result = avformat_write_header(format.get(), nullptr);
    if (result < 0) {
        videoStream = audioStream = nullptr;
        throw VideoError(kErrorEncode, "The header of \"" + path +
                                           "\" cannot be written: " + ffmpegReason(result));
    }
    headerWritten = true;
}

void OutputWriter::State::writePacket(AVPacket& packet, const AVCodecContext& encoder,
                                      AVStream& stream) {
    av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
    packet.stream_index = stream.index;
    const int size = packet.size;
    const int result = av_interleaved_write_frame(format.get(), &packet);
    if (result < 0) {
        // RealMedia's packets hold at most 64 KB; the container's own words for it are "not yet
        // implemented".
        const std::string why = result == AVERROR_PATCHWELCOME && size > 0xFFFF
                                    ? "it is larger than this kind of file can hold"
                                    : "the file did not take it";
        throw VideoError(kErrorEncode, "a packet of " + std::to_string(size) +
                                           " bytes could not be written: " + why + " (" +
                                           ffmpegReason(result) + ")");
    }
}

void OutputWriter::State::run(Job& job) {
    const bool isVideo = job.frame || job.holdPicture;
    try {
        if (job.holdPicture) {
            const AVCodecContext& encoder = video->context();
            video->holdUntil(job.timeMs,
                             [&](AVPacket& p) { writePacket(p, encoder, *videoStream); });
        } else if (isVideo) {
            const AVCodecContext& encoder = video->context();
            video->place(std::move(job.frame), job.timeMs,
                         [&](AVPacket& p) { writePacket(p, encoder, *videoStream); });
        } else {
            const AVCodecContext& encoder = audio->context();
            for (PacketPtr& packet : job.packets) writePacket(*packet, encoder, *audioStream);
        }
    } catch (const VideoError& e) {
        // Which file, which stream and where: the encoder and the container know neither.
        throw VideoError(e.number(), "Writing the " + std::string(isVideo ? "video" : "audio") +
                                         " of \"" + path + "\" failed at " +
                                         std::to_string(job.timeMs / 1000.0).substr(0, 5) +
                                         " s: " + e.what());
    }
}

VideoError OutputWriter::State::failureOf(const std::exception_ptr& error) const {
    const std::string context = "Writing \"" + path + "\" failed";
    return namingFile(asVideoError(error, kErrorEncode, context), path, context);
}

void OutputWriter::State::fail(const std::exception_ptr& error) {
    {
        std::lock_guard lock(mutex);
        if (!failure) failure = failureOf(error);
        jobs.clear();  // nothing after a failure is written
    }
    changed.notify_all();
}

void OutputWriter::State::work(std::stop_token stop) {
    std::deque<Job> batch;
    for (;;) {
        // Nothing leaves the thread: a failure is kept for the caller's next write or close.
        try {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, stop, [&] { return !jobs.empty() || stopping; });
                if (jobs.empty()) return;
                // Everything waiting is taken at once, so the two threads meet seldom.
                batch.swap(jobs);
            }
            changed.notify_all();
            throwArmedFault(ThreadSite::Writer);
            for (; !batch.empty(); batch.pop_front()) run(batch.front());
        } catch (...) {
            batch.clear();
            fail(std::current_exception());
        }
    }
}

void OutputWriter::State::encodeAudio(Job& job) {
    try {
        audio->write(viewAudio(job.block), job.timeMs, [&](AVPacket& p) {
            PacketPtr packet = makePacket();
            if (!packet) throw VideoError(kErrorEncode, "Out of memory while encoding the audio");
            av_packet_move_ref(packet.get(), &p);
            job.packets.push_back(std::move(packet));
        });
    } catch (const VideoError& e) {
        throw VideoError(e.number(), "Writing the audio of \"" + path + "\" failed at " +
                                         std::to_string(job.timeMs / 1000.0).substr(0, 5) +
                                         " s: " + e.what());
    }
    giveBuffer(std::move(job.block));
}

void OutputWriter::State::post(Job job) {
    if (!job.block.empty()) {
        try {
            encodeAudio(job);
        } catch (...) {
            {
                std::lock_guard lock(mutex);
                if (!failure) failure = failureOf(std::current_exception());
                failureReported = true;
                jobs.clear();  // nothing after a failure is written
            }
            changed.notify_all();
            throw *failure;
        }
    }
    if (!worker.joinable() && !synchronous) {
        // Encoders on threads of their own take a frame in no time: a thread of the writer's
        // between them and the caller would only add two hand-overs per frame.
        synchronous = video && video->encodesOnOwnThreads();
        try {
            if (!synchronous) worker = std::jthread([this](std::stop_token stop) { work(stop); });
        } catch (const std::system_error&) {
            synchronous = true;
        }
    }
    if (synchronous) {
        if (!failure) {
            try {
                run(job);
                return;
            } catch (...) {
                failure = failureOf(std::current_exception());
            }
        }
        failureReported = true;
        throw *failure;
    }
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return jobs.size() < kQueueCapacity || failure; });
    if (failure) {
        failureReported = true;
        throw *failure;
    }
    const bool wasEmpty = jobs.empty();
    jobs.push_back(std::move(job));
    lock.unlock();
    if (wasEmpty) changed.notify_all();  // the writer's thread may be waiting for work
}

void OutputWriter::State::submit(Job job, std::int64_t positionMs, bool isVideo) {
    if (originMs) {
        job.timeMs = positionMs - *originMs;
        post(std::move(job));
        return;
    }
    std::optional<std::int64_t>& first = isVideo ? firstVideoMs : firstAudioMs;
    if (!first) first = positionMs;
    held.emplace_back(std::move(job), positionMs);
    const bool bothStarted = (!videoStream || firstVideoMs) && (!audioStream || firstAudioMs);
    // A stream that gives nothing for long (or at all) does not hold the other back for ever.
    const bool waitedEnough =
        positionMs - held.front().second > kHoldMs || held.size() >= kHoldCapacity;
    if (bothStarted || waitedEnough) release();
}

void OutputWriter::State::release() {
    if (held.empty()) return;
    if (!originMs) {
        originMs = firstVideoMs && firstAudioMs ? std::min(*firstVideoMs, *firstAudioMs)
                                                : firstVideoMs.value_or(firstAudioMs.value_or(0));
    }
    std::deque<std::pair<Job, std::int64_t>> waiting;
    waiting.swap(held);
    for (auto& [job, positionMs] : waiting) {
        job.timeMs = positionMs - *originMs;
        post(std::move(job));
    }
}

void OutputWriter::State::stopWorker() {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

void OutputWriter::State::begin() {
    if (startFailed) throw *failure;
    try {
        start();
    } catch (const VideoError& e) {
        startFailed = true;
        failure = e;
        failureReported = true;
        throw;
    }
}

void OutputWriter::writeVideo(const FrameView& frame, Bytes&& storage) {
    State& s = *state_;
    if (s.closed) throw VideoError(kErrorNotOpen, "No output file is open");
    s.begin();
    if (!s.videoStream) return;
    // Scaling happens here, on the caller's thread, beside the encoding of earlier frames.
    Job job;
    job.frame = s.video->convert(frame, std::move(storage));
    s.videoEndMs =
        std::max(s.videoEndMs.value_or(frame.header.positionMs), frame.header.positionMs);
    s.submit(std::move(job), frame.header.positionMs, true);
}

void OutputWriter::writeAudio(const AudioView& block, Bytes&& storage) {
    State& s = *state_;
    if (s.closed) throw VideoError(kErrorNotOpen, "No output file is open");
    s.begin();
    if (!s.audioStream) return;
    Job job;
    job.block = std::move(storage);
    if (block.header.sampleRate > 0) {
        s.audioEndMs =
            std::max(s.audioEndMs.value_or(0),
                     block.header.positionMs + static_cast<std::int64_t>(block.sampleFrames) *
                                                   1000 / block.header.sampleRate);
    }
    s.submit(std::move(job), block.header.positionMs, false);
    s.holdStillPicture();
}

// A picture that stopped long before the sound is shown on while the sound is written, a still
// picture's worth behind it, so that the frames it takes are encoded along the way rather than
// all at the end; a frame that does come later still finds its place free.
void OutputWriter::State::holdStillPicture() {
    if (!videoStream || !videoEndMs || !audioEndMs || !originMs) return;
    const std::int64_t until = *audioEndMs - kStillPictureMs;
    if (until - std::max(*videoEndMs, pictureHeldMs) < kStillPictureMs / 4) return;
    if (until - *videoEndMs <= kStillPictureMs) return;
    pictureHeldMs = until;
    Job job;
    job.holdPicture = true;
    job.timeMs = until - *originMs;
    post(std::move(job));
}

void OutputWriter::close() {
    State& s = *state_;
    if (s.closed) return;
    s.closed = true;
    std::optional<VideoError> releaseFailure;
    try {
        s.release();
    } catch (...) {
        // Raised below, from close, where the caller hears of it.
        releaseFailure = s.failureOf(std::current_exception());
    }
    s.stopWorker();
    std::optional<VideoError> failure = s.failure;
    if (releaseFailure) {
        failure = releaseFailure;
        s.failureReported = false;
    }
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = s.failureOf(std::current_exception());
        }
    };
    attempt([&] { s.start(); });
    if (s.videoStream) {
        attempt([&] {
            const AVCodecContext& encoder = s.video->context();
            const PacketSink sink = [&](AVPacket& p) { s.writePacket(p, encoder, *s.videoStream); };
            // A picture that ends long before the sound (a menu's still picture under its
            // music) stays until the sound ends: players stop, or show nothing, where the video
            // track ends.
            if (s.audioStream && s.audioEndMs && s.videoEndMs && s.originMs && !s.failure &&
                *s.audioEndMs - *s.videoEndMs > kStillPictureMs)
                s.video->holdUntil(*s.audioEndMs - *s.originMs, sink);
            s.video->finish(sink);
        });
    }
    if (s.audioStream) {
        attempt([&] {
            const AVCodecContext& encoder = s.audio->context();
            s.audio->finish([&](AVPacket& p) { s.writePacket(p, encoder, *s.audioStream); });
        });
    }
    if (s.headerWritten) {
        const int result = av_write_trailer(s.format.get());
        if (result < 0 && !failure) {
            failure = VideoError(kErrorEncode, "The end of \"" + s.path +
                                                   "\" cannot be written: " + ffmpegReason(result));
        }
    }
    const int result = avio_closep(&s.format->pb);
    if (result < 0 && !failure) {
        failure = VideoError(kErrorEncode,
                             "\"" + s.path + "\" cannot be closed: " + ffmpegReason(result));
    }
    s.format.reset();
    s.video.reset();
    s.audio.reset();
    // A failure the caller has already been told of is not raised a second time.
    if (failure && !s.failureReported) throw *failure;
}

}  // namespace fw::video
