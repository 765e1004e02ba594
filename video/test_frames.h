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

}  // namespace fw::video
