/*
 * Checks every ImageFile saver through one parameterized suite: each Format row binds a save
 * member pointer to its read-back tolerance and flags. Frames are turned into image buffers by
 * VideoTransform, or RGB24 images are built directly, then saved and read back either by the
 * shared decoder or, for metafiles, by parsing the embedded bitmap here. The suite checks sizes,
 * colours at quadrant centres, exact pixels for lossless formats, and the error numbers for bad
 * paths and foreign buffers. The plain tests cover decoder pixel layouts, the J2K stream start,
 * reusing one writer across changing JPEG and PNG saves, and replacing a larger file.
 */
#include "video/image_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "buffers.h"
#include "clips.h"
#include "image_buffer.h"
#include "image_test_support.h"
#include "tests/video/test_frames.h"
#include "video/video_transform.h"
#include "video/video_view.h"

namespace fw::video {
namespace {

using test::DecodedImage;
using test::Rgb;

using Save = void (ImageFile::*)(const Bytes&, const std::string&);

// One row per output format; the parameterized tests read every field, and the save member is
// called through writer.*save.
struct Format {
    const char* name;
    const char* extension;
    Save save;
    int tolerance;  // per channel, on flat areas of a frame
    bool lossless;  // keeps a picture of few colours exactly
    bool metafile;  // read back by parsing, not by ffmpeg
};

// JPEG and J2K carry tolerance 8 and lossless false because they are lossy; EMF and WMF are read
// back by metafileBitmap. FramesOfEveryDecoderLayoutKeepTheirColours picks PNG and JPEG as
// kFormats[2] and kFormats[3], so reordering the rows changes what it tests.
const Format kFormats[] = {
    {"BMP", ".bmp", &ImageFile::SaveBMP, 4, true, false},
    {"GIF", ".gif", &ImageFile::SaveGIF, 6, true, false},
    {"PNG", ".png", &ImageFile::SavePNG, 4, true, false},
    {"JPEG", ".jpeg", &ImageFile::SaveJPEG, 8, false, false},
    {"TIFF", ".tiff", &ImageFile::SaveTIFF, 4, true, false},
    {"EMF", ".emf", &ImageFile::SaveEMF, 4, true, true},
    {"WMF", ".wmf", &ImageFile::SaveWMF, 4, true, true},
    {"PCX", ".pcx", &ImageFile::SavePCX, 4, true, false},
    {"TGA", ".tga", &ImageFile::SaveTGA, 4, true, false},
    {"J2K", ".j2k", &ImageFile::SaveJ2K, 8, false, false},
    {"RAS", ".ras", &ImageFile::SaveRAS, 4, true, false},
};

// The bitmap a metafile embeds, read from its stretch-DIB record (24-bit rows, bottom first).
std::optional<DecodedImage> metafileBitmap(const std::vector<std::uint8_t>& file) {
    // Byte offset of the bitmap info header; the two branches tell the container apart by its
    // leading 32-bit word.
    std::size_t dib = 0;
    // For the placeable form the offset is fixed: 22 + 18 + 10 + 10 + 28 = 88. For the enhanced
    // form it is the header size stored at byte 4, plus 80.
    if (file.size() > 4 && test::le32(file, 0) == 0x9AC6CDD7)
        dib = 22 + 18 + 10 + 10 + 28;  // placeable + META_HEADER + window org/ext + record head
    else if (file.size() > 108 && test::le32(file, 0) == 1)
        dib = test::le32(file, 4) + 80;  // after EMR_HEADER and EMR_STRETCHDIBITS' fixed part
    else
        return std::nullopt;
    // The 40-byte info header must fit before any of its fields are read.
    if (file.size() < dib + 40) return std::nullopt;
    DecodedImage image;
    image.width = static_cast<int>(test::le32(file, dib + 4));
    image.height = static_cast<int>(test::le32(file, dib + 8));
    // Width at +4, height at +8 and bits per pixel at +14; a top-down bitmap (negative height) or
    // any depth other than 24 is refused.
    if (image.width <= 0 || image.height <= 0 || test::le16(file, dib + 14) != 24)
        return std::nullopt;
    // Rows are padded to a multiple of 4 bytes: width 175 gives 525 bytes, rounded to 528; width
    // 33 gives 99, rounded to 100.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t bits = dib + 40;
    // Every row must be present, so a cut file reads back as nothing rather than past the end.
    if (file.size() < bits + stride * image.height) return std::nullopt;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // Row y of the result comes from stored row height - 1 - y, and channel c from byte 2 - c,
    // turning bottom-first BGR into top-first RGB.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] =
                    file[bits + (image.height - 1 - y) * stride + x * 3 + (2 - c)];
    return image;
}

std::optional<DecodedImage> readBack(const Format& format, const std::string& path) {
    if (format.metafile) return metafileBitmap(test::readFileBytes(path));
    return test::decodeImage(path);
}

// A fresh transform on each call, so no converted state carries over from one case to the next.
Bytes imageOf(const Bytes& frame) {
    VideoTransform transform;
    transform.SetFrame(frame);
    return transform.GetImage();
}

// One stem per case, so reruns and the other formats of the same case reuse or overwrite their own
// file.
std::string pathFor(const Format& format, const std::string& stem) {
    return test::tempPath(stem + format.extension);
}

void expectNear(const Rgb& got, const Rgb& want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

class ImageFormat : public ::testing::TestWithParam<Format> {};

// Quarters of red, green, blue and grey land in the right places with full-range colours: this
// catches swapped channels, flipped rows, studio-range leaks and padding errors at odd widths.
TEST_P(ImageFormat, FrameReadsBackWithItsSizeAndColours) {
    // Each size writes its own file, named by width; 175x97 and 33x17 make rows whose byte length
    // needs padding.
    const Format& format = GetParam();
    ImageFile writer;
    for (auto [width, height] : {std::pair{176, 144}, std::pair{175, 97}, std::pair{33, 17}}) {
        const std::string where =
            std::string(format.name) + " " + std::to_string(width) + "x" + std::to_string(height);
        const std::string path = pathFor(format, "quadrants" + std::to_string(width));
        (writer.*format.save)(imageOf(makeTestFrame(width, height, kPatternQuadrants)), path);
        const auto back = readBack(format, path);
        ASSERT_TRUE(back) << where << ": the file cannot be read back";
        ASSERT_EQ(back->width, width) << where;
        ASSERT_EQ(back->height, height) << where;
        // Quarter points are the quadrant centres: for 33x17, left 8, right 24, top 4, bottom 12.
        const int left = width / 4, right = 3 * width / 4, top = height / 4,
                  bottom = 3 * height / 4;
        expectNear(back->at(left, top), {255, 0, 0}, format.tolerance, where + " red");
        expectNear(back->at(right, top), {0, 255, 0}, format.tolerance, where + " green");
        expectNear(back->at(left, bottom), {0, 0, 255}, format.tolerance, where + " blue");
        expectNear(back->at(right, bottom), {128, 128, 128}, format.tolerance, where + " grey");
    }
}

// RGB24 images (buffers.h) are saved too; the lossless formats keep them to the bit.
TEST_P(ImageFormat, RgbImageOfFewColoursKeepsEveryPixel) {
    const Format& format = GetParam();
    // The index (i * 7 / 3) % 4 gives 0, 2, 0, 3 for i = 0 to 3, so neighbouring pixels change
    // colour often and lossy formats blur the edges.
    const int width = 7, height = 5;
    Bytes image = makeImage(width, height);
    std::uint8_t* pixels = imagePixels(image);
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 200, 40}, {10, 20, 250}, {0, 0, 0}};
        std::memcpy(pixels + 3 * i, colours[(i * 7 / 3) % 4], 3);
    }
    ImageFile writer;
    const std::string path = pathFor(format, "rgb");
    (writer.*format.save)(image, path);
    const auto back = readBack(format, path);
    ASSERT_TRUE(back) << format.name;
    ASSERT_EQ(back->width, width);
    ASSERT_EQ(back->height, height);
    for (int i = 0; i < width * height; ++i) {
        const Rgb want{pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]};
        // Lossless formats must match exactly; 48 allows for lossy ringing around those sharp
        // edges.
        const int tolerance = format.lossless ? 0 : 48;
        expectNear(back->at(i % width, i / width), want, tolerance,
                   std::string(format.name) + " pixel " + std::to_string(i));
    }
}

TEST_P(ImageFormat, SaveIntoMissingFolderRaisesImageErrorAndWritesNothing) {
    const Format& format = GetParam();
    // The folder under the temp directory is never created, so the save must fail when it opens
    // the file.
    const std::string path = test::tempPath("no such folder") + "/Frame1" + format.extension;
    ImageFile writer;
    try {
        (writer.*format.save)(imageOf(makeTestFrame(32, 24, kPatternGradient)), path);
        ADD_FAILURE() << format.name << ": the save did not fail";
    } catch (const VideoError& error) {
        EXPECT_EQ(error.number(), kErrorImage) << format.name;
        // The message names the file, found by searching for the Frame1 part of its path.
        EXPECT_NE(error.description().find("Frame1"), std::string::npos) << error.description();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(ImageFormat, ForeignBuffersRaiseBadBuffer) {
    const Format& format = GetParam();
    const Bytes frame = makeTestFrame(16, 16, kPatternGradient);
    const Bytes good = imageOf(frame);
    // Four buffers that must be refused: the frame itself (not an image buffer), the image missing
    // one byte, a header claiming 4096 rows, and an unknown pixel format.
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes lyingHeader = good;
    PlanarImageHeader header;
    std::memcpy(&header, lyingHeader.data(), sizeof header);
    header.height = 4096;  // claims far more rows than the buffer holds
    std::memcpy(lyingHeader.data(), &header, sizeof header);
    Bytes wrongFormat = good;
    // The same header copy is reused, so height is set back to 16 to leave the pixel format as the
    // only fault.
    header.height = 16;
    header.pixelFormat = 100000;
    std::memcpy(wrongFormat.data(), &header, sizeof header);

    ImageFile writer;
    const std::string path = pathFor(format, "foreign");
    for (const Bytes* bad :
         std::initializer_list<const Bytes*>{&frame, &truncated, &lyingHeader, &wrongFormat}) {
        try {
            (writer.*format.save)(*bad, path);
            ADD_FAILURE() << format.name << ": a foreign buffer was saved";
        } catch (const VideoError& error) {
            EXPECT_EQ(error.number(), kErrorBadBuffer) << format.name;
        }
    }
    // An empty buffer must throw too, but its error number is not checked here.
    EXPECT_THROW((writer.*format.save)(Bytes{}, path), VideoError);
    // None of the refused buffers may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(AllFormats, ImageFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Decoders give many pixel formats; each reaches the files and the preview with its colours.
TEST(ImageFile, FramesOfEveryDecoderLayoutKeepTheirColours) {
    ImageFile writer;
    for (const char* pixelFormat : {"pal8", "bgr24", "rgb24", "bgra", "yuyv422", "uyvy422", "nv12",
                                    "yuvj420p", "yuv422p", "yuv444p", "yuv410p"}) {
        // Each layout is checked through both a lossless and a lossy saver; a tolerance of 10
        // covers chroma subsampling such as yuv410p.
        const Bytes frame = makeTestFrameAs(pixelFormat, 64, 48, kPatternQuadrants);
        const Bytes image = imageOf(frame);
        for (const Format* format : {&kFormats[2], &kFormats[3]}) {  // PNG, JPEG
            const std::string where = std::string(pixelFormat) + " as " + format->name;
            const std::string path = pathFor(*format, std::string("layout_") + pixelFormat);
            (writer.*format->save)(image, path);
            const auto back = readBack(*format, path);
            ASSERT_TRUE(back) << where;
            ASSERT_EQ(back->width, 64) << where;
            ASSERT_EQ(back->height, 48) << where;
            expectNear(back->at(16, 12), {255, 0, 0}, 10, where + " red");
            expectNear(back->at(48, 12), {0, 255, 0}, 10, where + " green");
            expectNear(back->at(16, 36), {0, 0, 255}, 10, where + " blue");
            expectNear(back->at(48, 36), {128, 128, 128}, 10, where + " grey");
        }
        VideoView view;
        view.ShowFrame(frame);
        // The preview holds one 32-bit pixel per frame pixel; (48, 12) lies in the green top-right
        // quadrant.
        ASSERT_EQ(view.picture().size(), 64u * 48u) << pixelFormat;
        const std::uint32_t topRight = view.picture()[12 * 64 + 48];
        expectNear({int(topRight >> 16 & 0xff), int(topRight >> 8 & 0xff), int(topRight & 0xff)},
                   {0, 255, 0}, 10, std::string(pixelFormat) + " preview green");
    }
}

TEST(ImageFile, J2KIsARawCodeStream) {
    ImageFile writer;
    const std::string path = test::tempPath("stream.j2k");
    writer.SaveJ2K(imageOf(makeTestFrame(40, 30, kPatternGradient)), path);
    const auto bytes = test::readFileBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The file must start with the code stream itself, with no container boxes before it.
    EXPECT_EQ(bytes[0], 0xFF);  // SOC
    EXPECT_EQ(bytes[1], 0x4F);
    EXPECT_EQ(bytes[2], 0xFF);  // SIZ follows at once
    EXPECT_EQ(bytes[3], 0x51);
}

// The JPEG encoder and conversions are kept between saves: changing sizes and contents must
// still give each file its own picture.
TEST(ImageFile, JpegSavesFollowChangingSizesAndContents) {
    ImageFile writer;
    struct Step {
        int width, height, pattern;
        Rgb topLeft;
    };
    // Sizes alternate between 64x48 and 63x47 and patterns between quadrants and black-white, so
    // an encoder or conversion kept from the save before with stale size or content would show in
    // the next file.
    const Step steps[] = {{64, 48, kPatternQuadrants, {255, 0, 0}},
                          {64, 48, kPatternBlackWhite, {0, 0, 0}},
                          {63, 47, kPatternQuadrants, {255, 0, 0}},
                          {64, 48, kPatternBlackWhite, {0, 0, 0}}};
    int n = 0;
    for (const Step& step : steps) {
        const std::string path = test::tempPath("step" + std::to_string(++n) + ".jpeg");
        writer.SaveJPEG(imageOf(makeTestFrame(step.width, step.height, step.pattern)), path);
        const auto back = test::decodeImage(path);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(back->width, step.width) << n;
        EXPECT_EQ(back->height, step.height) << n;
        expectNear(back->at(step.width / 4, step.height / 4), step.topLeft, 8,
                   "step " + std::to_string(n));
    }
}

TEST(ImageFile, ReplacesALargerExistingFile) {
    const std::string path = test::tempPath("replaced.png");
    {
        // One MiB of junk; the smaller size after the save shows the old file was truncated, not
        // written over in place.
        std::ofstream junk(path, std::ios::binary);
        junk << std::string(1 << 20, 'x');
    }
    ImageFile writer;
    writer.SavePNG(imageOf(makeTestFrame(20, 10, kPatternQuadrants)), path);
    EXPECT_LT(std::filesystem::file_size(path), 1u << 20);
    const auto back = test::decodeImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 20);
}

// PNG rows are compressed in runs side by side and joined into one stream: a picture tall enough
// for many runs, of noise (long matches would hide a run that lost its place), read back to the
// bit by an independent decoder, then a smaller one through the same writer, whose kept buffers
// must not leak into it.
TEST(ImageFile, PngOfManyRunsKeepsEveryPixel) {
    ImageFile writer;
    // One seed runs through both sizes, so the second picture's noise is not a prefix of the
    // first.
    std::uint32_t seed = 12345;
    for (const auto& [width, height] : {std::pair{333, 701}, std::pair{64, 40}}) {
        Bytes image = makeImage(width, height);
        std::uint8_t* pixels = imagePixels(image);
        for (int i = 0; i < width * height * 3; ++i) {
            // A linear congruential step; its high byte feeds the noise because the low bits of
            // this generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            // Noise in the top half, a repeating pattern below: runs of very different cost.
            pixels[i] = i < width * height * 3 / 2 ? static_cast<std::uint8_t>(seed >> 24)
                                                   : static_cast<std::uint8_t>(i % 7 * 30);
        }
        // Both sizes go to the same path through the same writer, so bytes left from the larger
        // picture would corrupt the smaller one.
        const std::string path = test::tempPath("runs.png");
        writer.SavePNG(image, path);
        const auto back = test::decodeImage(path);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, width);
        ASSERT_EQ(back->height, height);
        // The sizes were asserted equal, so rgb holds exactly width * height * 3 bytes to compare
        // with the source pixels.
        EXPECT_EQ(0, std::memcmp(back->rgb.data(), pixels, back->rgb.size()))
            << width << "x" << height;
    }
}

}  // namespace
}  // namespace fw::video
