#pragma once

// The image buffers that VideoTransform makes and ImageFile takes. Besides the packed RGB24 image
// of buffers.h, an image may keep the decoded frame's own planes: saving a JPEG from those needs
// one range conversion instead of a round trip through RGB, which is what keeps frame-by-frame
// extraction close to the speed of a plain decode-and-encode run.

#include <cstdint>

#include "buffers.h"

namespace fw::video {

inline constexpr std::uint32_t kPlanarImageMagic = 0x50495746;  // "FWIP"

struct PlanarImageHeader {
    std::uint32_t magic;
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pixelFormat;  // AVPixelFormat
    std::int32_t colorRange;   // AVColorRange
    std::int32_t colorSpace;   // AVColorSpace
    std::int32_t planeCount;
    std::int32_t linesize[4];
    std::int32_t planeBytes[4];
};

// A picture of either image kind (or of a frame), seen in place.
struct PictureView {
    int width = 0;
    int height = 0;
    int pixelFormat = -1;  // AVPixelFormat
    int colorRange = 0;    // AVColorRange
    int colorSpace = 2;    // AVColorSpace, unspecified
    const std::uint8_t* data[4] = {};
    int linesize[4] = {};
};

// Copies the frame's planes into an image buffer.
Bytes makePlanarImage(const FrameView& frame);

// Accepts a planar image or an RGB24 image; anything else raises VideoError(kErrorBadBuffer).
PictureView viewPicture(const Bytes& image);

PictureView pictureOfFrame(const FrameView& frame);

}  // namespace fw::video
