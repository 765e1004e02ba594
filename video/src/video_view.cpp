#include "video/video_view.h"

#include <cmath>
#include <cstring>

#include "buffers.h"
#include "ffmpeg_ptr.h"
#include "image_buffer.h"
#include "picture_converter.h"

namespace fw::video {

namespace {

// One preview shows one frame at a time on the interface thread; the conversion set-up is kept
// for the next frame of the same size.
PictureConverter& previewConverter() {
    thread_local PictureConverter converter;
    return converter;
}

void notify(const std::function<void()>& onChanged) {
    if (onChanged) onChanged();
}

}  // namespace

void VideoView::Clear() {
    width_ = 0;
    height_ = 0;
    frame_.clear();
    pixels_.clear();
    converted_ = true;
    notify(onChanged);
}

void VideoView::ShowFrame(const Bytes& frame) {
    const FrameView view = viewFrame(frame);
    // The storage is kept from frame to frame: a frame of the same size is a copy, nothing more.
    frame_.assign(frame.begin(), frame.end());
    converted_ = false;
    width_ = view.header.width;
    height_ = view.header.height;
    // A new kind of frame is converted at once, so that one the screen cannot show is refused
    // here rather than when it is painted.
    if (view.header.pixelFormat != pixelFormat_) {
        try {
            convert();
        } catch (...) {
            width_ = 0;
            height_ = 0;
            frame_.clear();
            pixels_.clear();
            converted_ = true;
            throw;
        }
        pixelFormat_ = view.header.pixelFormat;
    }
    notify(onChanged);
}

const std::vector<std::uint32_t>& VideoView::picture() const {
    if (!converted_) convert();
    return pixels_;
}

void VideoView::convert() const {
    const PictureView picture = pictureOfFrame(viewFrame(frame_));
    // AV_PIX_FMT_RGB32 is 0xAARRGGBB read as a native 32-bit word, the layout of picture().
    const AVFrame& rgb = previewConverter().convert(picture, AV_PIX_FMT_RGB32, kErrorGeneric);
    pixels_.resize(static_cast<std::size_t>(rgb.width) * rgb.height);
    for (int y = 0; y < rgb.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.data[0] + std::ptrdiff_t{y} *
                                                                                   rgb.linesize[0]);
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * rgb.width;
        for (int x = 0; x < rgb.width; ++x) out[x] = row[x] | 0xff000000u;
    }
    converted_ = true;
}

void VideoView::SetViewSize(int size) {
    if (size != -1 && size != 0 && size != 1 && size != 2 && size != 4 && size != 8)
        throw VideoError(kErrorGeneric, "The view size " + std::to_string(size) +
                                            " is not one of -1, 0, 1, 2, 4 and 8");
    viewSize_ = size;
    notify(onChanged);
}

VideoView::Placement VideoView::placement(int areaWidth, int areaHeight) const {
    if (!hasPicture()) return {0, 0, 0, 0};
    areaWidth = std::max(areaWidth, 0);
    areaHeight = std::max(areaHeight, 0);
    long long width = width_;
    long long height = height_;
    if (viewSize_ <= 0) {
        double scale = std::min(double(areaWidth) / width_, double(areaHeight) / height_);
        if (viewSize_ == 0) scale = std::min(scale, 1.0);
        // The side that fills the area keeps the area's size exactly.
        const bool widthBound = double(areaWidth) / width_ <= double(areaHeight) / height_;
        if (viewSize_ == -1 || scale < 1.0) {
            width = widthBound ? areaWidth : std::llround(width_ * scale);
            height = widthBound ? std::llround(height_ * scale) : areaHeight;
        }
    } else {
        width *= viewSize_;
        height *= viewSize_;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    return {static_cast<int>((areaWidth - width) / 2), static_cast<int>((areaHeight - height) / 2),
            w, h};
}

}  // namespace fw::video
