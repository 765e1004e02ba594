#pragma once

// What the output encoders take, and the nearest thing to a source they do take: picture sizes
// kept in shape, frame rates. Decided before an output file is made, so that a source the
// encoders cannot take is adjusted, or refused in words, instead of failing half-written.
// Internal to video/.

#include <optional>
#include <string>

namespace fw::video {

struct PictureLimits {
    int multiple = 2;  // width and height are multiples of this
    int maxWidth = 4096;
    int maxHeight = 4096;
    int maxMacroblocks = 0;  // 16x16 blocks in one picture; 0: no limit
};

// The limits of a video encoder, by its FFmpeg name.
PictureLimits pictureLimits(const std::string& encoder);

struct FrameSize {
    int width = 0;
    int height = 0;
};

// The size nearest to `wanted` that `limits` allow, keeping its shape: shrunk as a whole when it
// is too large, each side then rounded to the multiple. Empty when rounding would change the
// shape beyond recognition (a picture far thinner than the encoder's blocks).
std::optional<FrameSize> fitPicture(FrameSize wanted, const PictureLimits& limits);

// "1080 x 1920"
std::string sizeText(FrameSize size);

// "25", "29.97", "7.5": a frame rate as a user reads it.
std::string rateText(double fps);

// RealMedia headers hold whole frames per second, and RealVideo 1.0 and 2.0 play up to 30.
int realMediaRate(double fps);

// RealMedia packets hold at most 64 KB: a frame must stay below this to be written.
inline constexpr int kRealMediaMaxFrameBytes = 60000;

}  // namespace fw::video
