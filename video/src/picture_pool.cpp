/*
 * Lays out frames of one size and pixel format once, then hands out frames whose single buffer
 * comes from an AVBufferPool, so freed buffers are used again. The constructor checks the size,
 * rounds each line size up to 64 bytes and measures the planes over a height rounded up to 32
 * rows. It records where each plane starts in one shared block. take attaches a pooled block to a
 * new frame and points each plane at its recorded offset.
 */
#include "picture_pool.h"

#include "video/video_error.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
}

namespace fw::video {
namespace {

constexpr int kLineAlign = 64;    // the widest SIMD registers FFmpeg uses
constexpr int kHeightAlign = 32;  // rows below the picture that block-based code may touch
// Offset of a plane the format does not have; take gives such planes a null data pointer.
constexpr std::size_t kNoPlane = ~std::size_t{0};

// Rounds up to a multiple of `to`: alignUp(100, 64) is 128, and alignUp(128, 64) stays 128.
int alignUp(int value, int to) {
    return (value + to - 1) / to * to;
}

}  // namespace

PicturePool::PicturePool(int width, int height, AVPixelFormat format, std::uint32_t errorNumber)
    : width_(width), height_(height), format_(format), errorNumber_(errorNumber) {
    auto refuse = [&] {
        throw VideoError(errorNumber_, "A picture of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " pixels cannot be prepared");
    };
    if (av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            nullptr) < 0)
        refuse();
    if (av_image_fill_linesizes(linesize_, format, width) < 0) refuse();
    // Unused planes have line size 0, which stays 0.
    for (int& line : linesize_) line = alignUp(line, kLineAlign);
    ptrdiff_t lines[4] = {};
    for (int i = 0; i < 4; ++i) lines[i] = linesize_[i];
    size_t sizes[4] = {};
    // The planes are measured over the padded height: a 1080-row picture is sized for 1088 rows.
    if (av_image_fill_plane_sizes(sizes, format, alignUp(height, kHeightAlign), lines) < 0)
        refuse();
    std::size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        // Planes follow one another in the block: each offset is the sum of the sizes before it.
        offset_[i] = sizes[i] > 0 ? total : kNoPlane;
        total += sizes[i];
    }
    // Every block holds all planes at the offsets above, plus 16 + 63 bytes of slack after the
    // last plane.
    pool_ = av_buffer_pool_init(total + 16 + kLineAlign - 1, nullptr);
    if (!pool_) refuse();
}

PicturePool::~PicturePool() {
    // Buffers still held elsewhere are freed when they come back.
    av_buffer_pool_uninit(&pool_);
}

FramePtr PicturePool::take() {
    FramePtr frame = makeFrame();
    if (!frame) throw VideoError(errorNumber_, "Out of memory preparing a picture");
    // The pool buffer goes back to the pool when its last reference is released, not to the
    // allocator.
    frame->buf[0] = av_buffer_pool_get(pool_);
    if (!frame->buf[0]) throw VideoError(errorNumber_, "Out of memory preparing a picture");
    frame->width = width_;
    frame->height = height_;
    frame->format = format_;
    for (int i = 0; i < 4; ++i) {
        frame->linesize[i] = linesize_[i];
        // A paletted picture's second plane is its palette, which has no line size.
        frame->data[i] = offset_[i] != kNoPlane ? frame->buf[0]->data + offset_[i] : nullptr;
    }
    // For video frames extended_data must point at data itself.
    frame->extended_data = frame->data;
    return frame;
}

}  // namespace fw::video
