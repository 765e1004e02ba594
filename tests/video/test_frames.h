#pragma once

// Frames made without a source file, for tests and benchmarks of the image path.

#include "video/video_file.h"

namespace fw::video {

enum TestPattern : int {
    kPatternGradient = 0,    // smooth ramps in all three planes: many colours
    kPatternBlackWhite = 1,  // top half black (Y 16), bottom half white (Y 235), studio range
    kPatternQuadrants = 2,   // red, green, blue and grey quarters
};

// A YUV 4:2:0 frame of the given size, packed as ReadVideoFrame packs decoded frames.
Bytes makeTestFrame(int width, int height, int pattern, int frameNumber = 1);

// The same picture in another pixel format that decoders give, named as FFmpeg names it
// ("pal8", "bgr24", "yuyv422", "yuvj422p", ...). "pal8" frames always show the quadrants,
// with an exact four-colour palette.
Bytes makeTestFrameAs(const char* pixelFormat, int width, int height, int pattern);

}  // namespace fw::video
