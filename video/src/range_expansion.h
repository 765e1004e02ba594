#pragma once

// The range rules of 8-bit YUV pictures, and the fast conversion from studio range (16..235) to
// the full range (0..255) that JPEG pictures use, for callers that change nothing but the range.

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "image_buffer.h"

struct AVFrame;

namespace fw::video {

// The JPEG-style planar formats, full range by definition.
bool isFullRangeFormat(AVPixelFormat format);
// 1 for full range (the JPEG-style formats, or when the frame says so), 0 otherwise: the
// decoders of the supported sources leave the range unspecified for studio-range video. RGB and
// paletted pictures have no range of their own.
int rangeOf(AVPixelFormat format, int colorRange);
// The same layout without the full-range meaning (yuvj420p gives yuv420p).
AVPixelFormat plainLayout(AVPixelFormat format);
// True when converting `source` to `target` changes nothing but the range: expandRange does it.
bool isRangeExpansion(AVPixelFormat source, AVPixelFormat target);
// Writes `picture` into `frame` (already allocated at the picture's size) at full range.
void expandRange(const PictureView& picture, AVFrame& frame);

}  // namespace fw::video
