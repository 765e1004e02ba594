#pragma once

// A palette of at most 256 colours fitted to one picture, for GIF files. A picture with few
// colours keeps them exactly; any other picture gets a median cut over its colour histogram, so
// the palette follows the colours the picture actually uses.

#include <array>
#include <cstdint>
#include <vector>

namespace fw::video {

struct IndexedPicture {
    std::array<std::uint32_t, 256> palette{};  // 0xffRRGGBB; entries past `colors` are unused
    int colors = 0;
    std::vector<std::uint8_t> indices;  // one palette index per pixel, rows top first
};

// `rgb` holds `height` rows of `width` RGB24 pixels, `stride` bytes apart.
IndexedPicture fitPalette(const std::uint8_t* rgb, int width, int height, int stride);

}  // namespace fw::video
