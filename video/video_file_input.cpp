// The input role of VideoFile: opening a file (one pass over its packets builds an index of its
// frames and audio), reading decoded frames and PCM blocks, seeking, and the facts of its streams.

#include <algorithm>
#include <climits>
#include <cmath>

#include "video/buffers.h"
#include "video/codec_names.h"
#include "video/ffmpeg_ptr.h"
#include "video/format_probe.h"
#include "video/input_index.h"
#include "video/pcm_converter.h"
#include "video/stream_reader.h"
#include "video/video_file.h"

namespace fw::video {

namespace {

// Saturates instead of wrapping: a length of 3,000,000,000 ms reports INT32_MAX.
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Either field can still be AV_NOPTS_VALUE, which every caller tests for.
std::int64_t frameTime(const AVFrame& frame) {
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

// The facts of the chosen streams, taken when the file is opened.
struct StreamFacts {
    // -1 when no usable stream of that kind was chosen.
    int videoStream = -1;
    int audioStream = -1;
    int width = 0;
    int height = 0;
    // Frames per second from the stream headers, 0 when neither rate was usable; FrameRate then
    // derives one from the index.
    double frameRate = 0;
    int videoCodec = AV_CODEC_ID_NONE;
    int audioCodec = AV_CODEC_ID_NONE;
    std::int64_t videoBitRate = 0;  // bit/s from the headers, 0 when unknown
    std::int64_t audioBitRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Checks that a decoder exists and accepts the stream's parameters by opening a context that lives
// only for this check.
bool decoderOpens(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    return context && avcodec_parameters_to_context(context.get(), stream->codecpar) >= 0 &&
           avcodec_open2(context.get(), codec, nullptr) >= 0;
}

// Only FFmpeg's best stream of the type is considered. It is rejected with -1, with no other
// stream tried, when video has no size or is an attached picture, when audio lacks a rate or
// channels, or when no decoder opens.
int chooseStream(AVFormatContext* format, AVMediaType type) {
    const int best = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (best < 0) return -1;
    const AVStream* stream = format->streams[best];
    const AVCodecParameters* par = stream->codecpar;
    if (type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0 ||
                                       (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)))
        return -1;
    if (type == AVMEDIA_TYPE_AUDIO && (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0))
        return -1;
    return decoderOpens(stream) ? best : -1;
}

[[noreturn]] void cannotOpen(const std::string& path, const std::string& reason) {
    throw VideoError(kErrorCannotOpen, "Cannot open '" + path + "': " + reason);
}

// Opens the file and picks its streams; raises kErrorCannotOpen when nothing can be decoded.
InputContextPtr openFormat(const std::string& path, StreamFacts& facts) {
    AVFormatContext* raw = nullptr;
    int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (code < 0) cannotOpen(path, ffmpegReason(code));
    InputContextPtr format(raw);
    if ((code = avformat_find_stream_info(format.get(), nullptr)) < 0)
        cannotOpen(path, ffmpegReason(code));
    facts.videoStream = chooseStream(format.get(), AVMEDIA_TYPE_VIDEO);
    facts.audioStream = chooseStream(format.get(), AVMEDIA_TYPE_AUDIO);
    if (facts.videoStream < 0 && facts.audioStream < 0)
        cannotOpen(path, "the file holds no video or audio that can be decoded");
    if (facts.videoStream >= 0) {
        const AVStream* stream = format->streams[facts.videoStream];
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        facts.videoCodec = stream->codecpar->codec_id;
        facts.videoBitRate = stream->codecpar->bit_rate;
        // avg_frame_rate is tried before r_frame_rate; a rate with a non-positive part or above
        // 1000 fps is skipped, e.g. 90000/1.
        for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
            if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 1000) {
                facts.frameRate = av_q2d(rate);
                break;
            }
        }
    }
    if (facts.audioStream >= 0) {
        const AVCodecParameters* par = format->streams[facts.audioStream]->codecpar;
        facts.audioCodec = par->codec_id;
        facts.audioBitRate = par->bit_rate;
        facts.sampleRate = par->sample_rate;
        facts.channels = par->ch_layout.nb_channels;
    }
    return format;
}

}  // namespace

// The whole state of an open input. Open fills facts and both indexes. The video and audio readers
// are separate and each is opened on its own first read, so the two streams keep independent
// positions.
struct VideoFile::Input {
    std::string path;
    StreamFacts facts;
    VideoIndex videoIndex;
    AudioIndex audioIndex;
    // While true, inputOpen reports the input as not open; closeRequested is how a Close during
    // parsing asks the scan to stop.
    bool opening = true;  // Open is still parsing the file
    bool closeRequested = false;

    // ---- video reading ----
    std::unique_ptr<StreamReader> videoReader;
    bool videoEnded = false;
    int lastFrame = -1;  // index of the last frame read; -1 before the first
    bool readSinceSeek = false;
    std::int64_t videoPositionMs = 0;
    bool videoSeekPending = false;
    int seekFrame = -1;     // the frame the next read must return after a seek
    int seekAttempt = 0;    // 0: nearest key frame, 1: an earlier one, 2: from the start
    bool skipping = false;  // discarding frames before seekFrame

    // ---- audio reading ----
    std::unique_ptr<StreamReader> audioReader;
    std::unique_ptr<PcmConverter> pcm;
    std::vector<std::uint8_t> fifo;  // converted PCM not yet handed out
    // Bytes before fifoStart were already handed out; compactFifo removes them only now and then.
    size_t fifoStart = 0;
    std::int64_t fifoSample = 0;  // sample number of the first byte at fifoStart
    bool anchored = false;        // fifoSample is known (a frame was decoded since open/seek)
    bool audioDecoderEnded = false;
    bool audioEnded = false;
    std::int64_t audioPositionMs = 0;
    // A seek target pending until the first decoded frame anchors the fifo.
    std::int64_t audioSeekSample = -1;  // the sample the next read must start at, -1: none
    bool audioSeekPending = false;
    // Set once a seek has rewound, so a second late landing is not retried again.
    bool audioRewound = false;

    // A chosen stream counts only if the scan found frames or samples in it.
    bool hasVideo() const { return facts.videoStream >= 0 && !videoIndex.empty(); }
    bool hasAudio() const { return facts.audioStream >= 0 && audioIndex.totalSamples > 0; }
    // Two bytes per channel, so one stereo sample frame is 4 bytes.
    int frameBytes() const { return 2 * facts.channels; }

    std::int64_t videoMs(std::int64_t pts) const {
        return ticksToMs(pts - videoIndex.start(), videoIndex.timeBase);
    }

    std::int64_t audioMs(std::int64_t sample) const {
        // E.g. 22050 samples at 44100 Hz give 500 ms.
        return av_rescale(sample, 1000, facts.sampleRate);
    }

    // ---- video ----

    void startVideoSeek() {
        videoSeekPending = false;
        skipping = true;
        const std::int64_t target = videoIndex.framePts[seekFrame];
        int key = videoIndex.keyBefore(target);
        if (seekAttempt == 1) key -= 2;
        // Rewinds, and marks attempt 2 so no further retry happens, when retries are used up, the
        // index has no key entries, or the reader's seek fails.
        if (seekAttempt >= 2 || key < 0 || videoIndex.keyPts.empty() ||
            !videoReader->seek(videoIndex.keySeek[key], true)) {
            seekAttempt = 2;
            videoReader->rewind();
        }
    }

    Bytes readVideo() {
        if (!hasVideo() || videoEnded) return {};
        if (!videoReader) {
            // Open does not open the reader; the first read does.
            videoReader = std::make_unique<StreamReader>(path, facts.videoStream, true);
        }
        if (videoSeekPending) startVideoSeek();
        for (;;) {
            const AVFrame* frame = videoReader->next();
            if (!frame) {
                videoEnded = true;
                skipping = false;
                return {};
            }
            const std::int64_t ts = frameTime(*frame);
            if (skipping) {
                const std::int64_t target = videoIndex.framePts[seekFrame];
                if (ts != AV_NOPTS_VALUE && ts < target) continue;
                if (ts != AV_NOPTS_VALUE && ts > target && seekAttempt < 2) {
                    // The demuxer landed after the frame asked for: start earlier.
                    ++seekAttempt;
                    startVideoSeek();
                    continue;
                }
                skipping = false;
                lastFrame = seekFrame - 1;
                readSinceSeek = false;
            }
            // Numbering comes from the index rather than a running count, so seeking and reading
            // straight through give a frame the same number.
            int index = ts == AV_NOPTS_VALUE ? lastFrame + 1 : videoIndex.frameAt(ts);
            // Keeps numbers strictly rising within one run of reads.
            if (readSinceSeek && index <= lastFrame) index = lastFrame + 1;
            const int count = static_cast<int>(videoIndex.framePts.size());
            std::int64_t startPts;
            std::int64_t endPts;
            if (index < count) {
                startPts = videoIndex.framePts[index];
                endPts = videoIndex.frameEnd(index);
            } else {  // more frames than the index knows (a damaged file)
                // An untimed frame beyond the index is placed at the index's end, lasting
                // lastDuration.
                startPts = ts != AV_NOPTS_VALUE ? ts : videoIndex.end();
                endPts = startPts + videoIndex.lastDuration;
            }
            lastFrame = index;
            readSinceSeek = true;
            // The position moves to the frame's end, where the next frame is expected to start.
            videoPositionMs = videoMs(endPts);
            return packFrame(*frame, videoMs(startPts), index + 1);
        }
    }

    // ---- audio ----

    void startAudioSeek() {
        audioSeekPending = false;
        // Start a little before the sample asked for: decoders such as MP3 need the packets
        // before it to rebuild their state.
        const std::int64_t preroll = std::max<std::int64_t>(facts.sampleRate / 5, 4096);
        const int packet =
            audioIndex.packetHolding(std::max<std::int64_t>(audioSeekSample - preroll, 0));
        // A packet index at or below 0 rewinds; after a late landing, audioRewound forces a rewind
        // here as well.
        if (audioRewound || packet <= 0 || !audioReader->seek(audioIndex.packetPts[packet], true)) {
            audioRewound = true;
            audioReader->rewind();
        }
    }

    // Adds decoded audio to the fifo until it holds `want` bytes or the stream ends.
    void fillAudio(size_t want) {
        // Stops at `want` bytes or when the decoder ends; an ended decoder stays ended until the
        // next seek resets the flag.
        while (fifo.size() - fifoStart < want && !audioDecoderEnded) {
            const AVFrame* frame = audioReader->next();
            if (!frame) {
                audioDecoderEnded = true;
                break;
            }
            const std::int64_t ts = frameTime(*frame);
            // The frame's first sample number per the index, -1 when the frame is untimed.
            const std::int64_t first = ts != AV_NOPTS_VALUE ? audioIndex.sampleAt(ts) : -1;
            // The first decoded frame after a seek decides where the fifo starts.
            if (!anchored && audioSeekSample >= 0) {
                const std::int64_t at = first >= 0 ? first : audioSeekSample;
                if (at > audioSeekSample && !audioRewound) {
                    // The demuxer landed after the sample asked for: read from the start.
                    audioRewound = true;
                    startAudioSeek();
                    continue;
                }
                // A frame wholly before the target is dropped: at 1000 with 1152 samples it ends
                // at 2152, so it is skipped for a target of 2200.
                if (at + frame->nb_samples <= audioSeekSample) continue;
                compactFifo();
                const size_t before = fifo.size();
                const int made = pcm->convert(*frame, fifo);
                // Drops the samples before the target from what was just converted: at 1000 with a
                // target of 1500, 500 sample frames go, and fifoSample becomes 1500.
                const std::int64_t drop =
                    std::min<std::int64_t>(std::max<std::int64_t>(audioSeekSample - at, 0), made);
                fifo.erase(
                    fifo.begin() + static_cast<std::ptrdiff_t>(before),
                    fifo.begin() + static_cast<std::ptrdiff_t>(before + drop * frameBytes()));
                fifoSample = std::max(at, audioSeekSample);
                anchored = true;
                audioSeekSample = -1;
                continue;
            }
            if (!anchored) {
                // Without a seek target, the first frame anchors the sample count; an untimed
                // frame counts from 0.
                fifoSample = std::max<std::int64_t>(first, 0);
                anchored = true;
            }
            compactFifo();
            pcm->convert(*frame, fifo);
        }
    }

    void compactFifo() {
        // Erases the consumed head only when it is at least half the buffer, so erasing happens
        // now and then rather than on every read.
        if (fifoStart > 0 && fifoStart * 2 >= fifo.size()) {
            fifo.erase(fifo.begin(), fifo.begin() + static_cast<std::ptrdiff_t>(fifoStart));
            fifoStart = 0;
        }
    }

    Bytes readAudio(int blockSize) {
        if (!hasAudio() || audioEnded) return {};
        if (!audioReader) {
            audioReader = std::make_unique<StreamReader>(path, facts.audioStream, false);
            pcm = std::make_unique<PcmConverter>(facts.sampleRate, facts.channels);
        }
        if (audioSeekPending) startAudioSeek();
        const size_t unit = static_cast<size_t>(frameBytes());
        // Rounds down to whole sample frames, with at least one: with 4 channels (8 bytes), 20
        // gives 16 and 3 gives 8.
        const size_t want = std::max<size_t>(static_cast<size_t>(blockSize) / unit, 1) * unit;
        fillAudio(want);
        const size_t have = fifo.size() - fifoStart;
        // The stream ends only when the decoder has ended and the fifo is drained.
        if (have == 0) {
            audioEnded = true;
            return {};
        }
        // At the stream's end the block can be shorter than asked, but it is still made of whole
        // sample frames.
        const size_t take = std::min(have, want) / unit * unit;
        Bytes block = packAudio(fifo.data() + fifoStart, static_cast<int>(take), facts.sampleRate,
                                facts.channels, audioMs(fifoSample));
        fifoStart += take;
        fifoSample += static_cast<std::int64_t>(take / unit);
        audioPositionMs = audioMs(fifoSample);
        return block;
    }

    // ---- seeking ----

    void seek(std::int64_t positionMs) {
        // Negative positions seek to the start, and both reported positions show the clamped value
        // at once.
        positionMs = std::max<std::int64_t>(positionMs, 0);
        videoPositionMs = positionMs;
        audioPositionMs = positionMs;
        if (hasVideo()) {
            const std::int64_t target =
                videoIndex.start() + msToTicks(positionMs, videoIndex.timeBase);
            videoSeekPending = false;
            skipping = false;
            if (target >= videoIndex.end()) {
                videoEnded = true;
                // Past the end, the current frame reports the frame count.
                lastFrame = static_cast<int>(videoIndex.framePts.size()) - 1;
            } else {
                videoEnded = false;
                seekFrame = videoIndex.frameAt(target);
                lastFrame = seekFrame - 1;
                seekAttempt = 0;
                videoSeekPending = true;
            }
            readSinceSeek = false;
        }
        if (hasAudio()) {
            // E.g. 1500 ms at 44100 Hz gives sample 66150.
            const std::int64_t sample = av_rescale(positionMs, facts.sampleRate, 1000);
            // Buffered PCM and the anchor are discarded; the reader itself moves only when the
            // next read calls startAudioSeek.
            fifo.clear();
            fifoStart = 0;
            anchored = false;
            audioDecoderEnded = false;
            audioRewound = false;
            if (sample >= audioIndex.totalSamples) {
                audioEnded = true;
                audioSeekPending = false;
                audioSeekSample = -1;
            } else {
                audioEnded = false;
                audioSeekSample = sample;
                audioSeekPending = true;
            }
        }
    }
};

void VideoFile::InputDeleter::operator()(Input* input) const {
    // Defined here, where Input is complete, because the header sees only its declaration.
    delete input;
}

VideoFile::Input& VideoFile::input() {
    if (!inputOpen()) throw VideoError(kErrorNotOpen, "No video file is open for reading.");
    return *in_;
}

bool VideoFile::inputOpen() const {
    // While Open is still scanning, every method that goes through input() raises kErrorNotOpen,
    // including from the progress event.
    return in_ && !in_->opening;
}

void VideoFile::closeInput() {
    // A Close from inside the parsing progress event stops Open instead of pulling its state
    // from under it.
    if (in_ && in_->opening) {
        // Open notices the request through the scan's stop check and discards the state itself.
        in_->closeRequested = true;
        return;
    }
    in_.reset();
}

std::string VideoFile::inputVideoCodecName() {
    Input& in = input();
    return in.hasVideo() ? knownCodecName(in.facts.videoCodec) : std::string();
}

bool VideoFile::TestFormat1(const std::string& path) {
    return looksLikeAvi(path);
}
bool VideoFile::TestFormat2(const std::string& path) {
    return looksLikeMpeg(path);
}
bool VideoFile::TestFormat3(const std::string& path) {
    return looksLikeAsf(path);
}

// Runs the container open and stream choice, without the packet scan.
bool VideoFile::IsSupportedFile(const std::string& path) {
    try {
        StreamFacts facts;
        openFormat(path, facts);
        return true;
    } catch (const VideoError&) {
        return false;
    }
}

void VideoFile::Open(const std::string& path) {
    // A call from inside the progress event would replace the Input the running scan writes to.
    if (in_ && in_->opening) throw VideoError(kErrorGeneric, "Another file is still being opened.");
    closeInput();
    std::unique_ptr<Input, InputDeleter> fresh(new Input());
    fresh->path = path;
    InputContextPtr format = openFormat(path, fresh->facts);
    // in_ is set before the scan, so a Close from the progress event reaches closeRequested.
    in_ = std::move(fresh);
    Input& in = *in_;
    // The handler is copied, so a progress event that reassigns ParsingVideoFile does not destroy
    // the function being called.
    const auto parsing = ParsingVideoFile;
    bool complete = false;
    try {
        complete = scanPackets(
            format.get(), in.facts.videoStream, in.facts.audioStream, in.videoIndex, in.audioIndex,
            [&](int percent) {
                if (parsing) parsing(percent);
            },
            [&] { return !in.closeRequested; });
    } catch (...) {
        // A failed scan leaves the object closed rather than stuck in opening.
        in_.reset();
        throw;
    }
    // The scan's container context is released; reads open their own readers later.
    format.reset();
    if (!complete || in.closeRequested) {
        in_.reset();
        throw VideoError(kErrorGeneric, "Opening '" + path + "' was stopped: the file was closed.");
    }
    // Streams can be chosen yet hold nothing, e.g. a video stream whose packets yield no indexed
    // frame.
    if (!in.hasVideo() && !in.hasAudio()) {
        in_.reset();
        cannotOpen(path, "no frame or audio sample could be found in it");
    }
    // Only now do the other methods see the file as open.
    in.opening = false;
}

Bytes VideoFile::ReadVideoFrame() {
    return input().readVideo();
}

Bytes VideoFile::ReadAudio(int blockSize) {
    // A non-positive size is refused here; readAudio also rounds sizes below one sample frame up
    // to one.
    if (blockSize <= 0)
        throw VideoError(kErrorGeneric, "An audio block of " + std::to_string(blockSize) +
                                            " bytes cannot be read.");
    return input().readAudio(blockSize);
}

void VideoFile::Seek(std::int32_t positionMs) {
    input().seek(positionMs);
}

bool VideoFile::HasVideo() {
    return input().hasVideo();
}
bool VideoFile::HasAudio() {
    return input().hasAudio();
}

std::int32_t VideoFile::VideoLength() {
    Input& in = input();
    return in.hasVideo() ? clampToInt32(in.videoMs(in.videoIndex.end())) : 0;
}

std::int32_t VideoFile::AudioLength() {
    Input& in = input();
    return in.hasAudio() ? clampToInt32(in.audioMs(in.audioIndex.totalSamples)) : 0;
}

std::int32_t VideoFile::VideoPosition() {
    return clampToInt32(input().videoPositionMs);
}
std::int32_t VideoFile::AudioPosition() {
    return clampToInt32(input().audioPositionMs);
}
std::int32_t VideoFile::CurrentFrame() {
    // 0 before the first read; after a seek, the number of the frame the next read returns, minus
    // one.
    return input().lastFrame + 1;
}

std::int32_t VideoFile::FrameCount() {
    return static_cast<std::int32_t>(input().videoIndex.framePts.size());
}

std::int32_t VideoFile::Width() {
    Input& in = input();
    return in.hasVideo() ? in.facts.width : 0;
}

std::int32_t VideoFile::Height() {
    Input& in = input();
    return in.hasVideo() ? in.facts.height : 0;
}

double VideoFile::FrameRate() {
    Input& in = input();
    if (!in.hasVideo()) return 0;
    if (in.facts.frameRate > 0) return in.facts.frameRate;
    const std::int64_t lengthMs = in.videoMs(in.videoIndex.end());
    // E.g. 250 frames over 10000 ms give 25 fps.
    return lengthMs > 0 ? in.videoIndex.framePts.size() * 1000.0 / lengthMs : 0;
}

std::string VideoFile::AudioFormatName() {
    Input& in = input();
    return in.hasAudio() ? knownCodecName(in.facts.audioCodec) : std::string();
}

std::int32_t VideoFile::VideoBitRate() {
    Input& in = input();
    if (!in.hasVideo()) return 0;
    // The packets' own size over the length is the true average, also for variable rates.
    const std::int64_t lengthMs = in.videoMs(in.videoIndex.end());
    // Bits per millisecond equal kbit/s, rounded to nearest: 1,250,000 bytes over 10000 ms give
    // 1000.
    if (lengthMs > 0) return clampToInt32((in.videoIndex.bytes * 8 + lengthMs / 2) / lengthMs);
    // Falls back to the header rate, rounded from bit/s to the nearest kbit/s.
    return clampToInt32((in.facts.videoBitRate + 500) / 1000);
}

std::int32_t VideoFile::AudioBitRate() {
    Input& in = input();
    if (!in.hasAudio()) return 0;
    // Audio codecs state their nominal rate (128 kbit/s), which is what users know.
    if (in.facts.audioBitRate > 0) return clampToInt32((in.facts.audioBitRate + 500) / 1000);
    const std::int64_t lengthMs = in.audioMs(in.audioIndex.totalSamples);
    // Without a header rate, the measured average over the length is used, as for video.
    return lengthMs > 0 ? clampToInt32((in.audioIndex.bytes * 8 + lengthMs / 2) / lengthMs) : 0;
}

std::int32_t VideoFile::SampleRate() {
    Input& in = input();
    return in.hasAudio() ? in.facts.sampleRate : 0;
}

std::int32_t VideoFile::SamplesCount() {
    Input& in = input();
    return in.hasAudio() ? clampToInt32(in.audioIndex.totalSamples) : 0;
}

std::int32_t VideoFile::Channels() {
    Input& in = input();
    return in.hasAudio() ? in.facts.channels : 0;
}

std::int32_t VideoFile::FormatTag() {
    Input& in = input();
    // 0 when the file has no audio.
    return in.hasAudio() ? waveFormatTag(in.facts.audioCodec) : 0;
}

}  // namespace fw::video
