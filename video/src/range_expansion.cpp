#include "range_expansion.h"

#include <algorithm>
#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace fw::video {

namespace {

using RangeTable = std::array<std::uint8_t, 256>;

// The library's scaler widens 8-bit samples to 15 bits, expands the range in fixed point and
// rounds back: the same arithmetic here gives the same pictures (and so the same files) as a
// conversion through it, at a table lookup per sample.
RangeTable makeLumaTable() {
    RangeTable table{};
    for (int v = 0; v < 256; ++v) {
        const std::int64_t wide = std::min(v << 7, 30189);
        const std::int64_t full = (wide * 19077 - 39057361) >> 14;
        table[v] = static_cast<std::uint8_t>(std::clamp<std::int64_t>((full + 64) >> 7, 0, 255));
    }
    return table;
}

RangeTable makeChromaTable() {
    RangeTable table{};
    for (int v = 0; v < 256; ++v) {
        const std::int64_t wide = std::min(v << 7, 30775);
        const std::int64_t full = (wide * 4663 - 9289992) >> 12;
        table[v] = static_cast<std::uint8_t>(std::clamp<std::int64_t>((full + 64) >> 7, 0, 255));
    }
    return table;
}

}  // namespace

bool isFullRangeFormat(AVPixelFormat format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P:
            return true;
        default:
            return false;
    }
}

// Full range for the JPEG-style formats and when the frame says so; limited otherwise, as the
// decoders of the supported sources leave the range unspecified for studio-range video.
// RGB and paletted pictures have no range of their own.
int rangeOf(AVPixelFormat format, int colorRange) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (desc && (desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL))) return 0;
    return isFullRangeFormat(format) || colorRange == AVCOL_RANGE_JPEG ? 1 : 0;
}

// swscale warns about the full-range formats: it converts the plain layout with the range told
// explicitly instead.
AVPixelFormat plainLayout(AVPixelFormat format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            return format;
    }
}

// Studio-range 8-bit planar YUV to the same layout at full range, as a JPEG needs it: a table
// per plane kind does in a fraction of the time what swscale's general path does for it.
bool isRangeExpansion(AVPixelFormat source, AVPixelFormat target) {
    switch (source) {
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUV422P:
        case AV_PIX_FMT_YUV444P:
        case AV_PIX_FMT_YUV440P:
        case AV_PIX_FMT_YUV411P:
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P:
            return isFullRangeFormat(target) && plainLayout(source) == plainLayout(target);
        default:
            return false;
    }
}

void expandRange(const PictureView& picture, AVFrame& frame) {
    static const RangeTable luma = makeLumaTable();
    static const RangeTable chroma = makeChromaTable();
    const auto source = static_cast<AVPixelFormat>(picture.pixelFormat);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(source);
    const bool alreadyFull = rangeOf(source, picture.colorRange) == 1;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? -((-picture.width) >> desc->log2_chroma_w) : picture.width;
        const int height = plane ? -((-picture.height) >> desc->log2_chroma_h) : picture.height;
        if (alreadyFull) {
            av_image_copy_plane(frame.data[plane], frame.linesize[plane], picture.data[plane],
                                picture.linesize[plane], width, height);
            continue;
        }
        const RangeTable& table = plane ? chroma : luma;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in =
                picture.data[plane] + std::ptrdiff_t{y} * picture.linesize[plane];
            std::uint8_t* out = frame.data[plane] + std::ptrdiff_t{y} * frame.linesize[plane];
            for (int x = 0; x < width; ++x) out[x] = table[in[x]];
        }
    }
}

}  // namespace fw::video
