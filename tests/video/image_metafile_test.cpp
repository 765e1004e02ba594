// The metafiles are written by the component itself, so their record structure is checked field
// by field here; the WMF is also rendered by an independent reader (ImageMagick).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "clips.h"
#include "image_test_support.h"
#include "metafile_writer.h"
#include "tests/video/test_frames.h"
#include "video/image_file.h"
#include "video/video_transform.h"

namespace fw::video {
namespace {

using test::le16;
using test::le32;

std::int32_t s32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(le32(b, at));
}
std::int16_t s16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(le16(b, at));
}

std::vector<std::uint8_t> saved(void (ImageFile::*save)(const Bytes&, const std::string&),
                                int width, int height, const std::string& name) {
    VideoTransform transform;
    transform.SetFrame(makeTestFrame(width, height, kPatternQuadrants));
    ImageFile writer;
    (writer.*save)(transform.GetImage(), test::tempPath(name));
    return test::readFileBytes(test::tempPath(name));
}

// BITMAPINFOHEADER of a 24-bit bottom-up bitmap of the given size, its bits right after it.
void expectDib(const std::vector<std::uint8_t>& f, std::size_t at, int width, int height) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    EXPECT_EQ(le32(f, at), 40u);
    EXPECT_EQ(s32(f, at + 4), width);
    EXPECT_EQ(s32(f, at + 8), height);  // positive: bottom row first
    EXPECT_EQ(le16(f, at + 12), 1);
    EXPECT_EQ(le16(f, at + 14), 24);
    EXPECT_EQ(le32(f, at + 16), 0u);  // BI_RGB
    EXPECT_EQ(le32(f, at + 20), stride * static_cast<std::uint32_t>(height));
    EXPECT_EQ(le32(f, at + 32), 0u);  // no colour table
    // The last row of the bits is the picture's top row: its left pixel is red (B, G, R order).
    const std::size_t topLeft = at + 40 + std::size_t{stride} * (height - 1);
    EXPECT_LT(f[topLeft], 8);
    EXPECT_LT(f[topLeft + 1], 8);
    EXPECT_GT(f[topLeft + 2], 247);
}

class Metafile : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Metafile, EmfRecordsAreConsistent) {
    const auto [width, height] = GetParam();
    const auto f = saved(&ImageFile::SaveEMF, width, height, "picture.emf");
    ASSERT_GT(f.size(), 108u);

    std::vector<std::uint32_t> types;
    std::size_t at = 0;
    while (at + 8 <= f.size()) {
        const std::uint32_t size = le32(f, at + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u) << "records are 32-bit aligned";
        types.push_back(le32(f, at));
        at += size;
    }
    EXPECT_EQ(at, f.size()) << "record sizes add up to the file size";
    EXPECT_EQ(types, (std::vector<std::uint32_t>{1, 81, 14}));

    // EMR_HEADER
    EXPECT_EQ(s32(f, 8), 0);
    EXPECT_EQ(s32(f, 16), width - 1);  // inclusive bounds
    EXPECT_EQ(s32(f, 20), height - 1);
    EXPECT_EQ(s32(f, 24), 0);
    EXPECT_NEAR(s32(f, 32), width * 2540.0 / 96, 1.0);  // frame in 0.01 mm at 96 dpi
    EXPECT_NEAR(s32(f, 36), height * 2540.0 / 96, 1.0);
    EXPECT_EQ(le32(f, 40), 0x464D4520u);
    EXPECT_EQ(le32(f, 48), f.size());
    EXPECT_EQ(le32(f, 52), 3u);
    EXPECT_GE(le16(f, 56), 1);
    const double pixelsPerMm = double(s32(f, 72)) / s32(f, 80);
    EXPECT_NEAR(pixelsPerMm, 96 / 25.4, 0.01);

    // EMR_STRETCHDIBITS
    const std::size_t r = le32(f, 4);
    EXPECT_EQ(s32(f, r + 8 + 8), width - 1);
    EXPECT_EQ(s32(f, r + 40), width);  // cxSrc, cySrc
    EXPECT_EQ(s32(f, r + 44), height);
    const std::uint32_t offBmi = le32(f, r + 48), cbBmi = le32(f, r + 52);
    const std::uint32_t offBits = le32(f, r + 56), cbBits = le32(f, r + 60);
    EXPECT_EQ(cbBmi, 40u);
    EXPECT_EQ(offBits, offBmi + cbBmi);
    EXPECT_EQ(offBits + cbBits, le32(f, r + 4)) << "the bits fill the rest of the record";
    EXPECT_EQ(le32(f, r + 64), 0u);           // DIB_RGB_COLORS
    EXPECT_EQ(le32(f, r + 68), 0x00CC0020u);  // SRCCOPY
    EXPECT_EQ(s32(f, r + 72), width);
    EXPECT_EQ(s32(f, r + 76), height);
    expectDib(f, r + offBmi, width, height);

    // EMR_EOF: its last field repeats its size.
    const std::size_t e = f.size() - 20;
    EXPECT_EQ(le32(f, e + 4), 20u);
    EXPECT_EQ(le32(f, e + 16), 20u);
}

TEST_P(Metafile, WmfRecordsAreConsistentAndRender) {
    const auto [width, height] = GetParam();
    const auto f = saved(&ImageFile::SaveWMF, width, height, "picture.wmf");
    ASSERT_GT(f.size(), 40u);

    // Placeable header with its checksum.
    EXPECT_EQ(le32(f, 0), 0x9AC6CDD7u);
    EXPECT_EQ(s16(f, 6), 0);
    EXPECT_EQ(s16(f, 10), width);
    EXPECT_EQ(s16(f, 12), height);
    EXPECT_EQ(le16(f, 14), 96);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= le16(f, 2 * i);
    EXPECT_EQ(le16(f, 20), checksum);

    // META_HEADER: sizes count 16-bit words.
    const std::size_t h = 22;
    EXPECT_EQ(le16(f, h), 1);
    EXPECT_EQ(le16(f, h + 2), 9);
    EXPECT_EQ(le16(f, h + 4), 0x0300);
    EXPECT_EQ(22 + 2 * std::size_t{le32(f, h + 6)}, f.size());

    std::vector<std::uint16_t> functions;
    std::uint32_t largest = 0;
    std::size_t stretch = 0;
    std::size_t at = h + 18;
    while (at + 6 <= f.size()) {
        const std::uint32_t words = le32(f, at);
        ASSERT_GE(words, 3u);
        functions.push_back(le16(f, at + 4));
        if (functions.back() == 0x0F43) stretch = at;
        largest = std::max(largest, words);
        at += 2 * std::size_t{words};
    }
    EXPECT_EQ(at, f.size()) << "record sizes add up to the file size";
    EXPECT_EQ(functions, (std::vector<std::uint16_t>{0x020B, 0x020C, 0x0F43, 0x0000}));
    EXPECT_EQ(le32(f, h + 12), largest) << "the header names the largest record";

    ASSERT_NE(stretch, 0u);
    EXPECT_EQ(le32(f, stretch + 6), 0x00CC0020u);
    EXPECT_EQ(s16(f, stretch + 12), height);  // source height, width
    EXPECT_EQ(s16(f, stretch + 14), width);
    EXPECT_EQ(s16(f, stretch + 20), height);  // destination height, width
    EXPECT_EQ(s16(f, stretch + 22), width);
    expectDib(f, stretch + 28, width, height);

    // An independent reader renders it at its size, red at the top left.
    const std::string path = test::shellQuote(test::tempPath("picture.wmf"));
    std::string formats;
    test::runCommand("identify -list format", &formats);
    ASSERT_NE(formats.find("WMF"), std::string::npos)
        << "ImageMagick cannot read WMF here: install the Debian package "
           "'libmagickcore-6.q16-6-extra' (scripts/deps.sh installs it).";
    std::string size;
    ASSERT_EQ(test::runCommand("identify -density 96 -format '%w %h' " + path, &size), 0);
    EXPECT_EQ(size, std::to_string(width) + " " + std::to_string(height));
    std::string rgb;
    ASSERT_EQ(test::runCommand("convert -density 96 " + path + " -depth 8 rgb:-", &rgb), 0);
    ASSERT_EQ(rgb.size(), std::size_t(width) * height * 3);
    const std::size_t p = (std::size_t(height / 4) * width + width / 4) * 3;
    EXPECT_GT(static_cast<std::uint8_t>(rgb[p]), 240);
    EXPECT_LT(static_cast<std::uint8_t>(rgb[p + 2]), 16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Metafile,
                         ::testing::Values(std::pair{176, 144}, std::pair{175, 97},
                                           std::pair{2, 2}));

TEST(Metafile, WmfRefusesPicturesBeyondItsCoordinates) {
    // A 16-bit coordinate cannot hold the width: the save fails instead of writing a wrong file.
    const std::vector<std::uint8_t> row(40000 * 3, 0);
    try {
        writeWmf(row.data(), 40000, 1, 40000 * 3);
        ADD_FAILURE() << "a WMF with 40000 pixels per row was written";
    } catch (const VideoError& error) {
        EXPECT_EQ(error.number(), kErrorImage);
    }
    EXPECT_NO_THROW(writeEmf(row.data(), 40000, 1, 40000 * 3));
}

}  // namespace
}  // namespace fw::video
