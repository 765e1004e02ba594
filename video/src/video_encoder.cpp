#include "video_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "byte_pool.h"
#include "encode_frame.h"
#include "ffmpeg_ptr.h"
#include "group_encoders.h"
#include "output_fit.h"
#include "picture_pool.h"
#include "range_expansion.h"
#include "video/video_error.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace fw::video {
namespace {

[[noreturn]] void cannotCreate(const std::string& what, int code) {
    throw VideoError(kErrorCannotCreate, what + " (" + ffmpegReason(code) + ")");
}

// The JPEG-style formats, and RGB, which has no studio range.
bool isFullRange(AVPixelFormat format) {
    return isFullRangeFormat(format) ||
           (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_RGB) != 0;
}

// Encoders that read a picture only within its lines, copying it into their own buffers (or
// checking its alignment before using it in place): they can be handed the caller's frame.
bool readsInPlace(const std::string& encoder) {
    static const char* const kEncoders[] = {"mpeg4", "msmpeg4v2",  "msmpeg4",    "wmv1",
                                            "wmv2",  "mpeg1video", "mpeg2video", "rv10",
                                            "rv20",  "mjpeg",      "libx264",    "libxvid"};
    for (const char* name : kEncoders)
        if (encoder == name) return true;
    return false;
}

// The conversion already runs as a pipeline: decoding on one thread, converting on the caller's,
// encoding on the writer's. An encoder that splits each picture into slices for threads of its
// own then only competes with the other two for the cores (on two cores the MPEG encoders took
// a fifth longer with slice threads), so it gets what cores are left over. H.264 and Xvid encode
// several pictures at once and are the slowest stage by far: they get every core.
int encoderThreads(const std::string& encoder) {
    if (encoder == "libx264" || encoder == "libxvid") return 0;  // as many as the machine has
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 2);
}

// Pictures kept waiting when groups are encoded side by side, at most; and how many encoders.
// The bound also keeps large pictures to one encoder: at 1280x720 two encoders spent a fifth more
// processor time than one, crowding each other and the decoder out of the caches, and were slower
// on two cores, while at 640x480 (14 MB in flight) they are a third faster.
constexpr std::int64_t kGroupMemoryBytes = 20 << 20;
constexpr int kMostGroupEncoders = 4;

}  // namespace

struct VideoEncoder::State {
    CodecContextPtr encoder;
    // What frames are converted to: fixed once the encoder is open, and kept apart from the
    // encoder so converting does not touch it while it encodes on the writer's thread.
    struct Target {
        int width, height;
        AVPixelFormat pix_fmt;
        AVColorRange color_range;
    } target{};
    SwsPtr scaler;
    // What the scaler was set up for, so it is rebuilt only when the source changes.
    int srcWidth = 0, srcHeight = 0, srcFormat = -1, srcRange = -1, srcSpace = -1;
    EncoderFrame last;          // the frame most recently placed, repeated to fill gaps
    std::int64_t nextSlot = 0;  // frames given to the encoder so far

    EncoderFrame convert(const FrameView& view, Bytes&& storage);
    std::unique_ptr<PicturePool> pictures;  // what converted frames are written into
    bool handInPlace = false;               // the encoder may be given the caller's frame
    void send(AVFrame& frame, const PacketSink& sink) {
        if (groups) {
            ++nextSlot;
            groups->send(frame, sink);
            return;
        }
        frame.pts = nextSlot++;
        frame.pict_type = AV_PICTURE_TYPE_NONE;
        encodeFrame(*encoder, &frame, sink, "video");
    }

    void encodeGroupsSideBySide(const AVCodec& codec, const VideoEncoderSettings& settings);
    std::vector<CodecContextPtr> others;    // further encoders alike, one per group in turn
    std::unique_ptr<GroupEncoders> groups;  // declared after the encoders it uses
};

namespace {

CodecContextPtr openEncoder(const AVCodec& codec, const VideoEncoderSettings& settings) {
    CodecContextPtr encoder(avcodec_alloc_context3(&codec));
    AVCodecContext* c = encoder.get();
    if (!c) throw VideoError(kErrorCannotCreate, "out of memory preparing the video encoder");

    c->width = settings.width;
    c->height = settings.height;
    c->time_base = AVRational{settings.rateDen, settings.rateNum};
    c->framerate = AVRational{settings.rateNum, settings.rateDen};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->pix_fmt = settings.pixelFormat.empty()
                     ? (codec.pix_fmts ? codec.pix_fmts[0] : AV_PIX_FMT_YUV420P)
                     : av_get_pix_fmt(settings.pixelFormat.c_str());
    if (isFullRange(c->pix_fmt)) c->color_range = AVCOL_RANGE_JPEG;
    c->thread_count = encoderThreads(settings.encoder);
    if (settings.keyFrameInterval > 0) c->gop_size = settings.keyFrameInterval;
    if (settings.bitRate > 0) c->bit_rate = settings.bitRate;
    if (settings.qscale > 0) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * settings.qscale;
    }
    if (settings.jpegQuality > 0) {
        // Motion JPEG takes its quality as a fixed quantiser: 2 best .. 31 smallest.
        const int q = 2 + (100 - settings.jpegQuality) * 29 / 99;
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * q;
        c->qmin = c->qmax = q;
    }
    if (settings.crf >= 0) av_opt_set_double(c->priv_data, "crf", settings.crf, 0);
    if (settings.maxFrameBytes > 0 && c->bit_rate > 0) {
        // A buffer model no larger than the biggest frame allowed: the encoder quantises a frame
        // more coarsely, and encodes it again, until it fits.
        c->rc_buffer_size = settings.maxFrameBytes * 8;
        c->rc_max_rate = c->bit_rate * 2;
    }
    if (settings.globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    const int result = avcodec_open2(c, &codec, nullptr);
    if (result < 0) {
        cannotCreate("the video encoder " + settings.encoder + " does not take pictures of " +
                         std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                         " pixels at " + rateText(av_q2d(c->framerate)) + " frames per second",
                     result);
    }
    return encoder;
}

bool sameHeaders(const AVCodecContext& a, const AVCodecContext& b) {
    return a.extradata_size == b.extradata_size &&
           (a.extradata_size == 0 || std::memcmp(a.extradata, b.extradata, a.extradata_size) == 0);
}

}  // namespace

// Encoders that leave cores idle get company: further encoders alike take every other group of
// pictures, as long as the pictures that this keeps waiting stay within a modest amount of memory.
void VideoEncoder::State::encodeGroupsSideBySide(const AVCodec& codec,
                                                 const VideoEncoderSettings& settings) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int count = std::min(cores, kMostGroupEncoders);
    const AVCodecContext& first = *encoder;
    if (count < 2 || !GroupEncoders::suits(first) || first.gop_size < 1) return;
    // A group for each encoder and half a group more waiting, so an encoder that finishes its
    // group first finds its next one decoded.
    const int framesInFlight = count * first.gop_size + first.gop_size / 2;
    const int pictureBytes = av_image_get_buffer_size(first.pix_fmt, first.width, first.height, 1);
    if (pictureBytes <= 0 ||
        static_cast<std::int64_t>(framesInFlight) * pictureBytes > kGroupMemoryBytes)
        return;
    std::vector<AVCodecContext*> all{encoder.get()};
    for (int i = 1; i < count; ++i) {
        others.push_back(openEncoder(codec, settings));
        if (!sameHeaders(first, *others.back())) {
            others.clear();
            return;  // the file has one header for the stream: encoders that differ stay apart
        }
        all.push_back(others.back().get());
    }
    try {
        groups = std::make_unique<GroupEncoders>(std::move(all), first.gop_size, framesInFlight);
    } catch (const std::system_error&) {
        others.clear();  // no threads to be had: one encoder does it all
    }
}

VideoEncoder::VideoEncoder(const VideoEncoderSettings& settings) : state_(new State) {
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.encoder.c_str());
    if (!codec) {
        throw VideoError(kErrorCannotCreate,
                         "the video encoder " + settings.encoder + " is not available");
    }
    state_->encoder = openEncoder(*codec, settings);
    const AVCodecContext* c = state_->encoder.get();
    state_->target = {c->width, c->height, c->pix_fmt, c->color_range};
    state_->handInPlace = readsInPlace(settings.encoder);
    state_->encodeGroupsSideBySide(*codec, settings);
}

VideoEncoder::~VideoEncoder() = default;

const AVCodecContext& VideoEncoder::context() const {
    return *state_->encoder;
}

void EncoderFrameRelease::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

namespace {

void returnStorage(void* opaque, std::uint8_t*) {
    std::unique_ptr<Bytes> storage(static_cast<Bytes*>(opaque));
    giveBuffer(std::move(*storage));
}

}  // namespace

EncoderFrame VideoEncoder::State::convert(const FrameView& view, Bytes&& storage) {
    const Target& c = target;
    const FrameHeader& h = view.header;
    const auto format = static_cast<AVPixelFormat>(h.pixelFormat);
    const bool sameSize = h.width == c.width && h.height == c.height;
    if (sameSize && format == c.pix_fmt && handInPlace) {
        // The frame's own bytes become the picture: no copy, and they go back to the buffer pool
        // once the encoder is done with them.
        EncoderFrame out(av_frame_alloc());
        if (!out) throw VideoError(kErrorEncode, "Out of memory while encoding the video");
        auto owned = std::make_unique<Bytes>(std::move(storage));
        out->buf[0] = av_buffer_create(owned->data(), owned->size(), &returnStorage, owned.get(),
                                       AV_BUFFER_FLAG_READONLY);
        if (!out->buf[0]) throw VideoError(kErrorEncode, "Out of memory while encoding the video");
        owned.release();  // the buffer's release gives it back
        out->width = c.width;
        out->height = c.height;
        out->format = c.pix_fmt;
        out->color_range = c.color_range;
        for (int i = 0; i < 4; ++i) {
            out->data[i] = const_cast<std::uint8_t*>(view.data[i]);
            out->linesize[i] = view.linesize[i];
        }
        out->extended_data = out->data;
        return out;
    }
    if (!pictures)
        pictures = std::make_unique<PicturePool>(c.width, c.height, c.pix_fmt, kErrorEncode);
    EncoderFrame out(pictures->take().release());
    out->color_range = c.color_range;
    if (sameSize && format == c.pix_fmt) {
        av_image_copy(out->data, out->linesize, const_cast<const std::uint8_t**>(view.data),
                      view.linesize, c.pix_fmt, c.width, c.height);
        giveBuffer(std::move(storage));
        return out;
    }
    if (sameSize && isRangeExpansion(format, c.pix_fmt)) {
        // Studio range to the full range of a JPEG-style format: a table per plane does it in a
        // fraction of the general scaler's time.
        expandRange(pictureOfFrame(view), *out);
        giveBuffer(std::move(storage));
        return out;
    }
    if (!scaler || h.width != srcWidth || h.height != srcHeight || h.pixelFormat != srcFormat ||
        h.colorRange != srcRange || h.colorSpace != srcSpace) {
        scaler.reset(sws_getContext(h.width, h.height, format, c.width, c.height, c.pix_fmt,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!scaler) {
            throw VideoError(kErrorEncode, "The video frame cannot be scaled to " +
                                               std::to_string(c.width) + " x " +
                                               std::to_string(c.height));
        }
        const bool srcFull = h.colorRange == AVCOL_RANGE_JPEG || isFullRange(format);
        const bool dstFull = isFullRange(c.pix_fmt);
        // Unknown matrices fall back to the default one inside swscale.
        const int space = h.colorSpace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : h.colorSpace;
        sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(space), srcFull ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), dstFull ? 1 : 0, 0, 1 << 16,
                                 1 << 16);
        srcWidth = h.width;
        srcHeight = h.height;
        srcFormat = h.pixelFormat;
        srcRange = h.colorRange;
        srcSpace = h.colorSpace;
    }
    sws_scale(scaler.get(), view.data, view.linesize, 0, h.height, out->data, out->linesize);
    giveBuffer(std::move(storage));
    return out;
}

bool VideoEncoder::encodesOnOwnThreads() const {
    return state_->groups != nullptr;
}

EncoderFrame VideoEncoder::convert(const FrameView& frame, Bytes&& storage) {
    return state_->convert(frame, std::move(storage));
}

void VideoEncoder::place(EncoderFrame converted, std::int64_t timeMs, const PacketSink& sink) {
    State& s = *state_;
    const AVCodecContext& c = *s.encoder;
    // The output slot whose time is nearest to the frame's.
    const double exact = static_cast<double>(timeMs) * c.framerate.num / (1000.0 * c.framerate.den);
    const std::int64_t slot = exact <= 0 ? 0 : static_cast<std::int64_t>(std::llround(exact));

    if (slot < s.nextSlot) {
        // Its slot is taken: the frame is dropped, but it stands for the present picture if a
        // gap follows.
        s.last = std::move(converted);
        return;
    }
    // Before the first frame (the audio started earlier) the frame itself fills in.
    AVFrame& filler = s.last ? *s.last : *converted;
    while (s.nextSlot < slot) s.send(filler, sink);
    s.send(*converted, sink);
    s.last = std::move(converted);
}

void VideoEncoder::holdUntil(std::int64_t timeMs, const PacketSink& sink) {
    State& s = *state_;
    if (!s.last) return;
    const AVCodecContext& c = *s.encoder;
    const double exact = static_cast<double>(timeMs) * c.framerate.num / (1000.0 * c.framerate.den);
    const std::int64_t end = exact <= 0 ? 0 : static_cast<std::int64_t>(std::llround(exact));
    while (s.nextSlot < end) s.send(*s.last, sink);
}

void VideoEncoder::finish(const PacketSink& sink) {
    if (state_->groups) {
        state_->groups->finish(sink);
        return;
    }
    encodeFrame(*state_->encoder, nullptr, sink, "video");
}

}  // namespace fw::video
