#pragma once

// Helpers of the image tests: decoding saved files back with the ffmpeg tool and reading the
// little-endian fields of metafiles.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw::test {

struct Rgb {
    int r, g, b;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * 3 bytes per row
    Rgb at(int x, int y) const {
        const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Decodes an image file with the ffmpeg tool; nullopt when it cannot.
std::optional<DecodedImage> decodeImage(const std::string& path);

std::vector<std::uint8_t> readFileBytes(const std::string& path);

inline std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
inline std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace fw::test
