/*
 * Each deleter pairs an FFmpeg allocation with the call that releases it, so the aliases free
 * their object on every exit path, including early returns and exceptions. An input context is
 * closed together with its I/O, and an output context has its I/O closed before the context is
 * freed. makeFrame and makePacket return owners that hold null when allocation fails, so callers
 * must test them before use. ffmpegReason turns a negative FFmpeg return code into text for error
 * messages.
 */
#pragma once

// RAII owners for FFmpeg objects: each is a std::unique_ptr with the matching free function.
// Only sources inside video/ include this header.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace fw::video {

struct InputContextDeleter {
    // avformat_close_input takes the pointer's address, closes the demuxer's I/O and frees the
    // context; only the local copy is nulled.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct OutputContextDeleter {
    void operator()(AVFormatContext* c) const {
        // Formats flagged AVFMT_NOFILE never had a file opened into pb, and avformat_free_context
        // does not close pb, so the file is closed here first.
        if (c && c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

struct AudioFifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

// av_frame_alloc returns null when memory runs out, and the result keeps that null rather than
// throwing.
inline FramePtr makeFrame() {
    return FramePtr(av_frame_alloc());
}
inline PacketPtr makePacket() {
    return PacketPtr(av_packet_alloc());
}

// FFmpeg's text for an error code, for error descriptions.
inline std::string ffmpegReason(int code) {
    // The buffer is sized by the library's own maximum message length and zero-filled, so the
    // returned string always ends within it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace fw::video
