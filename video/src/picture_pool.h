#pragma once

// Frames of one size and pixel format whose pixels come from buffers that are used again once
// whoever holds them (the encoder, a reference picture) lets go: no allocation and no fresh
// pages per frame. The layout is the one av_frame_get_buffer gives (lines aligned for SIMD,
// a few rows of padding below), so encoders see what they would see from a decoder.

#include <cstdint>

#include "ffmpeg_ptr.h"

struct AVBufferPool;

namespace fw::video {

class PicturePool {
  public:
    // Raises VideoError(`errorNumber`) when no frame of this size and format can be laid out.
    PicturePool(int width, int height, AVPixelFormat format, std::uint32_t errorNumber);
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    bool fits(int width, int height, AVPixelFormat format) const {
        return width == width_ && height == height_ && format == format_;
    }
    // A frame of the pool's size and format; its pixels are undefined.
    FramePtr take();

  private:
    int width_;
    int height_;
    AVPixelFormat format_;
    std::uint32_t errorNumber_;
    int linesize_[4] = {};
    std::size_t offset_[4] = {};
    AVBufferPool* pool_ = nullptr;
};

}  // namespace fw::video
