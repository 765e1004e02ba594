/*
 * Builds packed test frames without a source file. makeTestFrame fills a YUV 4:2:0 frame pixel by
 * pixel from the pattern that sample picks and packs it with a time 40 units per frame number.
 * makeTestFrameAs makes that same picture and converts it to a named pixel format with swscale,
 * except pal8, which is drawn directly as quadrant indices over a four-entry palette. Unknown
 * formats and failed allocations throw VideoError.
 */
#include "tests/video/test_frames.h"

#include <cstring>

#include "buffers.h"
#include "ffmpeg_ptr.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace fw::video {

namespace {

// One pixel's luma and chroma as ints, narrowed to bytes only when written into a plane.
struct Yuv {
    int y, u, v;
};

// BT.601 studio-range values of a few full colours.
constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kGreen{145, 54, 34};
constexpr Yuv kBlue{41, 240, 110};
constexpr Yuv kGrey{126, 128, 128};

// Any pattern other than black/white and quadrants falls to the gradient: Y ramps 16..235 across
// x, U 16..240 down y, V 240..16 across x. For width 160 and x 159, Y = 16 + 219*159/159 = 235 and
// V = 240 - 224 = 16. max(1, width - 1) keeps a width or height of 1 from dividing by zero.
Yuv sample(int pattern, int x, int y, int width, int height) {
    switch (pattern) {
        case kPatternBlackWhite:
            // height/2 rounds down: for height 5, rows 0 and 1 are black and rows 2 to 4 white.
            return y < height / 2 ? Yuv{16, 128, 128} : Yuv{235, 128, 128};
        case kPatternQuadrants: {
            // The right half and bottom half start at the rounded-down middle, so an odd size
            // gives the extra column or row to the right or bottom quarter.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            return bottom ? (right ? kGrey : kBlue) : (right ? kGreen : kRed);
        }
        default:
            return {16 + 219 * x / std::max(1, width - 1), 16 + 224 * y / std::max(1, height - 1),
                    240 - 224 * x / std::max(1, width - 1)};
    }
}

}  // namespace

Bytes makeTestFrame(int width, int height, int pattern, int frameNumber) {
    FramePtr frame = makeFrame();
    if (!frame) throw VideoError(kErrorGeneric, "Out of memory");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    // Studio range with the BT.470BG matrix, the one the BT.601 values above are for.
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT470BG;
    // Alignment 0 lets FFmpeg choose padding, so rows can be wider than the picture; every write
    // below indexes by linesize.
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw VideoError(kErrorGeneric, "Out of memory");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame->data[0][y * frame->linesize[0] + x] =
                static_cast<std::uint8_t>(sample(pattern, x, y, width, height).y);
    // Chroma planes are half size rounded up (width 5 gives 3 columns). Each chroma sample takes
    // the pattern at the top-left pixel of its 2x2 block rather than an average.
    for (int y = 0; y < (height + 1) / 2; ++y)
        for (int x = 0; x < (width + 1) / 2; ++x) {
            const Yuv s = sample(pattern, 2 * x, 2 * y, width, height);
            frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(s.u);
            frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(s.v);
        }
    // Frame 1 gets time 0, frame 3 gets time 80.
    return packFrame(*frame, 40LL * (frameNumber - 1), frameNumber);
}

Bytes makeTestFrameAs(const char* pixelFormat, int width, int height, int pattern) {
    // av_get_pix_fmt returns AV_PIX_FMT_NONE for a name it does not know.
    const AVPixelFormat format = av_get_pix_fmt(pixelFormat);
    if (format == AV_PIX_FMT_NONE)
        throw VideoError(kErrorGeneric, std::string("Unknown pixel format ") + pixelFormat);
    FramePtr frame = makeFrame();
    if (!frame) throw VideoError(kErrorGeneric, "Out of memory");
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw VideoError(kErrorGeneric, "Out of memory");

    const Bytes source = makeTestFrame(width, height, pattern);
    const FrameView yuv = viewFrame(source);
    if (format == AV_PIX_FMT_PAL8) {
        // Index = the 2x2 block's quarter colour of a quadrant picture; an exact palette.
        const std::uint32_t palette[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff808080};
        // The palette lives in data[1]; only its first four entries are written.
        std::memcpy(frame->data[1], palette, sizeof palette);
        // Index = right + 2*bottom: top-left 0, top-right 1, bottom-left 2, bottom-right 3,
        // whatever pattern was asked for.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<std::uint8_t>((x >= width / 2) + 2 * (y >= height / 2));
    } else {
        // Same size in and out: only the pixel format changes.
        SwsPtr sws(sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, format,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!sws) throw VideoError(kErrorGeneric, "Cannot convert a test frame");
        sws_scale(sws.get(), yuv.data, yuv.linesize, 0, height, frame->data, frame->linesize);
    }
    // A converted frame is always packed as frame 1 at time 0.
    return packFrame(*frame, 0, 1);
}

}  // namespace fw::video
