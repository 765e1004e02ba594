/*
 * Checks that fitPalette turns packed 24-bit RGB into a palette and one index per pixel. A picture
 * with few colours must keep each colour exactly, with one palette entry per distinct colour. A
 * picture with many colours must fill the palette and stay close to every pixel. colourAt reads a
 * pixel back through its index and drops the palette entry's top byte, so only RGB is compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "gif_palette.h"

namespace fw::video {
namespace {

std::uint32_t colourAt(const IndexedPicture& p, std::size_t pixel) {
    return p.palette[p.indices[pixel]] & 0xffffff;
}

TEST(GifPalette, PictureOfFewColoursKeepsThemExactly) {
    const int width = 37, height = 11;
    std::vector<std::uint8_t> rgb(width * height * 3);
    std::set<std::uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
        // Each step of i adds 1 to red, 3 to green and 5 to blue, so i = 2 gives 0x02060A. The
        // largest value, 199 * 0x010305, still fits in 24 bits, so the 200 values are distinct,
        // and all of them occur in the 407 pixels.
        const std::uint32_t c = (i % 200) * 0x010305u;  // 200 distinct colours
        rgb[3 * i] = c >> 16;
        rgb[3 * i + 1] = (c >> 8) & 0xff;
        rgb[3 * i + 2] = c & 0xff;
        colours.insert(c & 0xffffff);
    }
    const IndexedPicture p = fitPalette(rgb.data(), width, height, width * 3);
    // The set counts each distinct colour once, so the palette must have exactly one entry per
    // colour, with no duplicates and no spare entries.
    EXPECT_EQ(p.colors, static_cast<int>(colours.size()));
    ASSERT_EQ(p.indices.size(), rgb.size() / 3);
    for (int i = 0; i < width * height; ++i) {
        // The wanted colour is rebuilt from the source bytes. ASSERT stops at the first wrong
        // pixel, so a failure does not flood the log.
        const std::uint32_t want = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
        ASSERT_EQ(colourAt(p, i), want) << "pixel " << i;
    }
}

// A picture of 64k colours gets the full 256 entries, spread so that every pixel stays close to
// its colour; rows are read with their stride, not their width.
TEST(GifPalette, PictureOfManyColoursGetsAPaletteThatFollowsIt) {
    // Each row has 5 padding bytes after its pixels, filled with 0xee, so reading rows by width
    // instead of stride would shift every row and bring the padding into the picture.
    const int width = 256, height = 256, stride = width * 3 + 5;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(stride) * height, 0xee);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = rgb.data() + y * stride + 3 * x;
            p[0] = x;
            p[1] = y;
            p[2] = (x + y) / 2;
        }
    const IndexedPicture p = fitPalette(rgb.data(), width, height, stride);
    EXPECT_EQ(p.colors, 256);
    double error = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The index array is packed at width entries per row, unlike the padded source.
            const std::uint32_t c = colourAt(p, static_cast<std::size_t>(y) * width + x);
            // d is the distance summed over the three channels, for example 3 + 2 + 1 = 6.
            const int d = std::abs(int(c >> 16) - x) + std::abs(int((c >> 8) & 0xff) - y) +
                          std::abs(int(c & 0xff) - (x + y) / 2);
            error += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(error / (width * height), 12.0);  // 16 levels per channel would be 12 on average
    EXPECT_LT(worst, 48);
}

}  // namespace
}  // namespace fw::video
