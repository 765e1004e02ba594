/*
 * Converts a picture to a requested pixel format at the same size, keeping one swscale context and
 * one target frame in State. The cache key is the width, height, both formats, the colour range
 * and the colour space. convert rebuilds the context only when that key changes or no context
 * exists, then makes sure the target frame has a writable buffer. Range-only conversions go
 * through the table-based expansion in range_expansion and everything else through sws_scale. The
 * key is set to all -1 before any step that can throw, so the next call rebuilds from scratch
 * instead of reusing a half-built setup.
 */
#include "picture_converter.h"

#include <tuple>

#include "ffmpeg_ptr.h"
#include "range_expansion.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace fw::video {

namespace {

// Maps a frame's colour space to swscale's coefficient set: both BT.2020 variants share one set,
// and unspecified or unlisted spaces fall back to BT.601.
int matrixOf(int colorSpace) {
    switch (colorSpace) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_FCC:
            return SWS_CS_FCC;
        case AVCOL_SPC_SMPTE240M:
            return SWS_CS_SMPTE240M;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        default:
            return SWS_CS_ITU601;
    }
}

}  // namespace

struct PictureConverter::State {
    using Key = std::tuple<int, int, int, int, int, int>;
    // All -1 marks no usable context, so the first call always builds one.
    Key key{-1, -1, -1, -1, -1, -1};
    SwsPtr sws;
    FramePtr target;
};

PictureConverter::PictureConverter() : state_(std::make_unique<State>()) {}
PictureConverter::~PictureConverter() = default;

AVFrame& PictureConverter::convert(const PictureView& picture, int pixelFormat,
                                   std::uint32_t errorNumber) {
    const auto source = static_cast<AVPixelFormat>(picture.pixelFormat);
    const auto target = static_cast<AVPixelFormat>(pixelFormat);
    State& s = *state_;
    const State::Key key{picture.width, picture.height,     picture.pixelFormat,
                         pixelFormat,   picture.colorRange, picture.colorSpace};
    // The null check also covers a context released when a previous sws_init_context failed.
    if (key != s.key || !s.sws) {
        s.key = {-1, -1, -1, -1, -1, -1};
        if (!sws_isSupportedInput(source) || !sws_isSupportedOutput(target))
            throw VideoError(errorNumber, "The picture's pixel format cannot be converted");
        // The ranges are set before the context is initialised: a same-layout conversion
        // otherwise becomes a plain copy that ignores a later change of range.
        s.sws.reset(sws_alloc_context());
        if (!s.sws) throw VideoError(errorNumber, "Out of memory");
        SwsContext* sws = s.sws.get();
        av_opt_set_int(sws, "srcw", picture.width, 0);
        av_opt_set_int(sws, "srch", picture.height, 0);
        // JPEG-style formats are handed over as their plain layout, and the range is given
        // separately through src_range and dst_range.
        av_opt_set_int(sws, "src_format", plainLayout(source), 0);
        av_opt_set_int(sws, "dstw", picture.width, 0);
        av_opt_set_int(sws, "dsth", picture.height, 0);
        av_opt_set_int(sws, "dst_format", plainLayout(target), 0);
        av_opt_set_int(sws, "sws_flags", SWS_BICUBIC, 0);
        av_opt_set_int(sws, "src_range", rangeOf(source, picture.colorRange), 0);
        // Passing AVCOL_RANGE_UNSPECIFIED makes the output full range only for the JPEG-style
        // target formats.
        av_opt_set_int(sws, "dst_range", rangeOf(target, AVCOL_RANGE_UNSPECIFIED), 0);
        if (sws_init_context(sws, nullptr, nullptr) < 0) {
            s.sws.reset();
            throw VideoError(errorNumber, "The picture cannot be converted");
        }
        // The same matrix on both sides means only the range changes. Brightness 0, contrast 1 <<
        // 16 and saturation 1 << 16 are neutral values in 16.16 fixed point (1.0).
        const int* matrix = sws_getCoefficients(matrixOf(picture.colorSpace));
        sws_setColorspaceDetails(sws, matrix, rangeOf(source, picture.colorRange), matrix,
                                 rangeOf(target, AVCOL_RANGE_UNSPECIFIED), 0, 1 << 16, 1 << 16);
        // The frame is replaced whenever the key changes, so its format, width and height are set
        // from this picture when its buffer is allocated below.
        s.target = makeFrame();
        if (!s.target) throw VideoError(errorNumber, "Out of memory");
        s.key = key;
    }

    // An encoder may still hold a reference to the last picture: never write under it, take a
    // fresh buffer instead (its old contents are not needed).
    AVFrame& frame = *s.target;
    // av_frame_is_writable is false while any other reference shares the buffer.
    if (!frame.buf[0] || !av_frame_is_writable(&frame)) {
        av_frame_unref(&frame);
        frame.format = target;
        frame.width = picture.width;
        frame.height = picture.height;
        const int ret = av_frame_get_buffer(&frame, 0);
        if (ret < 0) {
            // Forgetting the key makes the next call rebuild both the context and the frame.
            s.key = {-1, -1, -1, -1, -1, -1};
            throw VideoError(errorNumber, "Out of memory: " + ffmpegReason(ret));
        }
    }
    // The tag follows the target format, matching the dst_range given to swscale.
    frame.color_range = isFullRangeFormat(target) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_UNSPECIFIED;
    if (isRangeExpansion(source, target)) {
        expandRange(picture, frame);
        return frame;
    }
    // The whole picture is converted in one slice, rows 0 to height.
    const int ret = sws_scale(s.sws.get(), picture.data, picture.linesize, 0, picture.height,
                              frame.data, frame.linesize);
    if (ret < 0)
        throw VideoError(errorNumber, "The picture cannot be converted: " + ffmpegReason(ret));
    return frame;
}

}  // namespace fw::video
