// The input role of VideoFile: opening a file (one pass over its packets builds an index of its
// frames and audio), reading decoded frames and PCM blocks, seeking, and the facts of its streams.

#include <algorithm>
#include <climits>

#include "asf_protection.h"
#include "audio_cursor.h"
#include "codec_names.h"
#include "error_context.h"
#include "ffmpeg_ptr.h"
#include "ffmpeg_video_file.h"
#include "first_picture.h"
#include "format_probe.h"
#include "input_index.h"
#include "memory_release.h"
#include "open_failure.h"
#include "picture_size_probe.h"
#include "shared_demuxer.h"
#include "video_cursor.h"

namespace fw::video {

namespace {

// How many packets of a video stream are tried for a first picture before the file is taken as
// one whose pictures cannot be decoded: ten seconds of video, far past any damage at the start
// that a file can be read across.
constexpr int kFirstPicturePackets = 250;
// The largest pictures read: 8K video (7680 x 4320, 8192 x 4320) in either orientation.
constexpr int kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = 36'000'000;

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The facts of the chosen streams, taken when the file is opened.
struct StreamFacts {
    int videoStream = -1;
    int audioStream = -1;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int videoCodec = AV_CODEC_ID_NONE;
    int audioCodec = AV_CODEC_ID_NONE;
    std::int64_t videoBitRate = 0;  // bit/s from the headers, 0 when unknown
    std::int64_t audioBitRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

bool decoderOpens(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    return context && avcodec_parameters_to_context(context.get(), stream->codecpar) >= 0 &&
           avcodec_open2(context.get(), codec, nullptr) >= 0;
}

int chooseStream(AVFormatContext* format, AVMediaType type, const std::string& path) {
    const int best = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (best < 0) return -1;
    const AVStream* stream = format->streams[best];
    AVCodecParameters* par = stream->codecpar;
    if (type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return -1;
    if (type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0)) {
        const PictureSize size = decodedPictureSize(path, best);
        if (!size.known()) return -1;
        par->width = size.width;
        par->height = size.height;
    }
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
    if (code < 0) cannotOpen(path, openFailureReason(code));
    InputContextPtr format(raw);
    // Protected payloads decode into garbage: such a file is refused for what it is.
    if (std::string(format->iformat->name).rfind("asf", 0) == 0 && asfIsProtected(path)) {
        cannotOpen(path,
                   "it is protected by digital rights management (DRM), and protected "
                   "files cannot be read or converted");
    }
    if ((code = avformat_find_stream_info(format.get(), nullptr)) < 0)
        cannotOpen(path, openFailureReason(code));
    facts.videoStream = chooseStream(format.get(), AVMEDIA_TYPE_VIDEO, path);
    facts.audioStream = chooseStream(format.get(), AVMEDIA_TYPE_AUDIO, path);
    if (facts.videoStream < 0 && facts.audioStream < 0)
        cannotOpen(path, "the file holds no video or audio that can be decoded");
    if (facts.videoStream >= 0) {
        const AVStream* stream = format->streams[facts.videoStream];
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        // Every frame read is a buffer of this size, several of them on the way at once: a size
        // beyond the largest real video (8K) is a damaged header, not a picture to decode.
        if (facts.width > kMaxSide || facts.height > kMaxSide ||
            static_cast<std::int64_t>(facts.width) * facts.height > kMaxPixels) {
            cannotOpen(path,
                       "its video stream says its pictures are " + std::to_string(facts.width) +
                           " x " + std::to_string(facts.height) + " pixels, more than the " +
                           std::to_string(kMaxSide) + " pixels a side and " +
                           std::to_string(kMaxPixels / 1000000) + " megapixels that can be read");
        }
        facts.videoCodec = stream->codecpar->codec_id;
        facts.videoBitRate = stream->codecpar->bit_rate;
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

struct FfmpegVideoFile::Input {
    std::string path;
    StreamFacts facts;
    VideoIndex videoIndex;
    AudioIndex audioIndex;
    std::unique_ptr<VideoCursor> video;  // made when parsing is done, reading the index above
    std::unique_ptr<AudioCursor> audio;

    bool hasVideo() const { return facts.videoStream >= 0 && !videoIndex.empty(); }
    bool hasAudio() const { return facts.audioStream >= 0 && audioIndex.totalSamples > 0; }

    void startReading() {
        // Read forward from the start, both streams come from one demuxer, which holds the
        // file's index once.
        std::shared_ptr<SharedDemuxer> shared;
        if (hasVideo() && hasAudio())
            shared = std::make_shared<SharedDemuxer>(
                path, std::vector<int>{facts.videoStream, facts.audioStream});
        if (hasVideo())
            video = std::make_unique<VideoCursor>(path, facts.videoStream, videoIndex, shared);
        if (hasAudio())
            audio = std::make_unique<AudioCursor>(path, facts.audioStream, audioIndex,
                                                  facts.sampleRate, facts.channels, shared);
        if (video && audio) {
            // One timeline for both streams, starting with the one that starts first: a stream
            // that starts later (audio after a silent lead-in, say) keeps its distance, so the
            // two stay in sync through the copy and in the output.
            const std::int64_t videoStart = ticksToMs(videoIndex.start(), videoIndex.timeBase);
            const std::int64_t audioStart = ticksToMs(audioIndex.start(), audioIndex.timeBase);
            const std::int64_t origin = std::min(videoStart, audioStart);
            videoOffsetMs = videoStart - origin;
            audioOffsetMs = audioStart - origin;
            video->setStartOffset(videoOffsetMs);
            audio->setStartOffset(audioOffsetMs);
        }
    }

    // Lengths are where each stream ends on the shared timeline, so that they compare with the
    // positions; durations are how long each stream plays.
    std::int64_t videoLengthMs() const { return hasVideo() ? video->msOf(videoIndex.end()) : 0; }
    std::int64_t audioLengthMs() const {
        return hasAudio() ? audio->msOfSample(audioIndex.totalSamples) : 0;
    }
    std::int64_t videoDurationMs() const { return videoLengthMs() - videoOffsetMs; }
    std::int64_t audioDurationMs() const { return audioLengthMs() - audioOffsetMs; }
    std::int64_t videoOffsetMs = 0;
    std::int64_t audioOffsetMs = 0;

    // After a seek both positions are the seek position, also for a stream the file lacks.
    std::int64_t seekPositionMs = 0;
};

void FfmpegVideoFile::InputDeleter::operator()(Input* input) const {
    delete input;
}

FfmpegVideoFile::Input& FfmpegVideoFile::input() {
    if (!inputOpen()) throw VideoError(kErrorNotOpen, "No video file is open for reading.");
    return *in_;
}

bool FfmpegVideoFile::inputOpen() const {
    return in_ != nullptr;
}

void FfmpegVideoFile::closeInput() {
    // A Close from inside the parsing progress event stops that Open: it gives up as soon as the
    // handler returns, without touching the object.
    if (parsing_) {
        parsing_->abandoned = true;
        parsing_.reset();
    }
    if (!in_) return;
    in_.reset();
    releaseFreedMemory();
}

std::string FfmpegVideoFile::inputVideoCodecName() {
    Input& in = input();
    return in.hasVideo() ? knownCodecName(in.facts.videoCodec) : std::string();
}

bool FfmpegVideoFile::TestFormat1(const std::string& path) {
    return looksLikeAvi(path);
}
bool FfmpegVideoFile::TestFormat2(const std::string& path) {
    return looksLikeMpeg(path);
}
bool FfmpegVideoFile::TestFormat3(const std::string& path) {
    return looksLikeAsf(path);
}

bool FfmpegVideoFile::IsSupportedFile(const std::string& path) {
    try {
        StreamFacts facts;
        openFormat(path, facts);
        return true;
    } catch (const VideoError&) {
        return false;
    }
}

void FfmpegVideoFile::Open(const std::string& path) {
    closeInput();
    // Everything the parse needs lives here, not in the object, which the progress handler may
    // close or destroy.
    const std::weak_ptr<const bool> alive = alive_;
    auto attempt = std::make_shared<OpenInProgress>();
    auto fresh = std::unique_ptr<Input, InputDeleter>(new Input());
    fresh->path = path;
    InputContextPtr format = openFormat(fresh->path, fresh->facts);
    if (fresh->facts.videoStream >= 0 &&
        firstPicture(path, fresh->facts.videoStream, kFirstPicturePackets) == FirstPicture::None) {
        cannotOpen(path, "its video stream promises pictures of " +
                             std::to_string(fresh->facts.width) + " x " +
                             std::to_string(fresh->facts.height) +
                             " pixels, but none of its frames can be decoded");
    }
    parsing_ = attempt;
    auto abandoned = [&] { return attempt->abandoned || alive.expired(); };
    bool complete = false;
    try {
        complete = scanPackets(
            format.get(), fresh->facts.videoStream, fresh->facts.audioStream, fresh->videoIndex,
            fresh->audioIndex,
            [&](int percent) {
                if (abandoned()) return;
                const auto handler = ParsingVideoFile;  // a copy: it may replace or clear itself
                if (handler) handler(percent);
            },
            [&] { return !abandoned(); });
    } catch (...) {
        if (!abandoned()) parsing_.reset();
        throw;
    }
    format.reset();
    // The pass over the packets freed as much as the index it built: give it back now, before
    // the reading and the writing of a conversion take their share.
    releaseFreedMemory();
    if (!complete || abandoned()) {
        // The object was closed or destroyed by the progress handler: this open no longer has a
        // place to go, and a destroyed object is not touched again.
        throw VideoError(kErrorGeneric, "Opening '" + fresh->path +
                                            "' was abandoned: the file was closed while it was "
                                            "being read.");
    }
    parsing_.reset();
    if (!fresh->hasVideo() && !fresh->hasAudio())
        cannotOpen(fresh->path, "no frame or audio sample could be found in it");
    fresh->startReading();
    in_ = std::move(fresh);
}

Bytes FfmpegVideoFile::ReadVideoFrame() {
    Input& in = input();
    try {
        return in.video ? in.video->read() : Bytes();
    } catch (const VideoError& e) {
        throw namingFile(e, in.path, "Reading the video of '" + in.path + "' failed");
    }
}

Bytes FfmpegVideoFile::ReadAudio(int blockSize) {
    Input& in = input();
    if (blockSize <= 0)
        throw VideoError(kErrorGeneric, "An audio block of " + std::to_string(blockSize) +
                                            " bytes cannot be read.");
    try {
        return in.audio ? in.audio->read(blockSize) : Bytes();
    } catch (const VideoError& e) {
        throw namingFile(e, in.path, "Reading the audio of '" + in.path + "' failed");
    }
}

void FfmpegVideoFile::Seek(std::int32_t positionMs) {
    Input& in = input();
    const std::int64_t position = std::max<std::int32_t>(positionMs, 0);
    in.seekPositionMs = position;
    if (in.video) in.video->seek(position);
    if (in.audio) in.audio->seek(position);
}

bool FfmpegVideoFile::HasVideo() {
    return input().hasVideo();
}
bool FfmpegVideoFile::HasAudio() {
    return input().hasAudio();
}

std::int32_t FfmpegVideoFile::VideoLength() {
    return clampToInt32(input().videoLengthMs());
}
std::int32_t FfmpegVideoFile::AudioLength() {
    return clampToInt32(input().audioLengthMs());
}

std::int32_t FfmpegVideoFile::VideoPosition() {
    Input& in = input();
    return clampToInt32(in.video ? in.video->positionMs() : in.seekPositionMs);
}

std::int32_t FfmpegVideoFile::AudioPosition() {
    Input& in = input();
    return clampToInt32(in.audio ? in.audio->positionMs() : in.seekPositionMs);
}

std::int32_t FfmpegVideoFile::CurrentFrame() {
    Input& in = input();
    return in.video ? in.video->currentFrame() : 0;
}

std::int32_t FfmpegVideoFile::FrameCount() {
    return static_cast<std::int32_t>(input().videoIndex.framePts.size());
}

std::int32_t FfmpegVideoFile::Width() {
    Input& in = input();
    return in.hasVideo() ? in.facts.width : 0;
}

std::int32_t FfmpegVideoFile::Height() {
    Input& in = input();
    return in.hasVideo() ? in.facts.height : 0;
}

double FfmpegVideoFile::FrameRate() {
    Input& in = input();
    if (!in.hasVideo()) return 0;
    if (in.facts.frameRate > 0) return in.facts.frameRate;
    const std::int64_t lengthMs = in.videoDurationMs();
    return lengthMs > 0 ? in.videoIndex.framePts.size() * 1000.0 / lengthMs : 0;
}

std::string FfmpegVideoFile::AudioFormatName() {
    Input& in = input();
    return in.hasAudio() ? knownCodecName(in.facts.audioCodec) : std::string();
}

std::int32_t FfmpegVideoFile::VideoBitRate() {
    Input& in = input();
    if (!in.hasVideo()) return 0;
    // The packets' own size over the length is the true average, also for variable rates.
    const std::int64_t lengthMs = in.videoDurationMs();
    if (lengthMs > 0) return clampToInt32((in.videoIndex.bytes * 8 + lengthMs / 2) / lengthMs);
    return clampToInt32((in.facts.videoBitRate + 500) / 1000);
}

std::int32_t FfmpegVideoFile::AudioBitRate() {
    Input& in = input();
    if (!in.hasAudio()) return 0;
    // Audio codecs state their nominal rate (128 kbit/s), which is what users know.
    if (in.facts.audioBitRate > 0) return clampToInt32((in.facts.audioBitRate + 500) / 1000);
    const std::int64_t lengthMs = in.audioDurationMs();
    return lengthMs > 0 ? clampToInt32((in.audioIndex.bytes * 8 + lengthMs / 2) / lengthMs) : 0;
}

std::int32_t FfmpegVideoFile::SampleRate() {
    Input& in = input();
    return in.hasAudio() ? in.facts.sampleRate : 0;
}

std::int32_t FfmpegVideoFile::SamplesCount() {
    Input& in = input();
    return in.hasAudio() ? clampToInt32(in.audioIndex.totalSamples) : 0;
}

std::int32_t FfmpegVideoFile::Channels() {
    Input& in = input();
    return in.hasAudio() ? in.facts.channels : 0;
}

std::int32_t FfmpegVideoFile::FormatTag() {
    Input& in = input();
    return in.hasAudio() ? waveFormatTag(in.facts.audioCodec) : 0;
}

}  // namespace fw::video
