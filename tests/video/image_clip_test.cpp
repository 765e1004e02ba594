// The image path on frames a real decoder gives: the saved picture matches what the ffmpeg tool
// decodes from the same clip.

#include <gtest/gtest.h>

#include <cstdlib>

#include "clips.h"
#include "ffmpeg_video_file.h"
#include "image_test_support.h"
#include "video/image_file.h"
#include "video/video_file.h"
#include "video/video_transform.h"
#include "video/video_view.h"

namespace fw::video {
namespace {

// Averages the absolute byte differences, so {10, 20} against {12, 17} gives (2 + 3) / 2 = 2.5;
// buffers of different sizes or empty ones give 1e9, which fails every tolerance the caller
// checks.
double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / a.size();
}

// The saved files are checked against the decoding of a separate tool; JPEG gets the looser bound
// because it is lossy, and OddSize checks the sizes stay exact.
TEST(ImageClip, FirstFrameSavedAsPngMatchesTheToolsDecoding) {
    for (test::Clip clip : {test::Clip::AviMpeg4Mp3, test::Clip::Mpeg2, test::Clip::OddSize}) {
        const test::ClipInfo& info = test::clipInfo(clip);
        FfmpegVideoFile in;
        in.Open(test::clipPath(clip));
        const Bytes frame = in.ReadVideoFrame();
        ASSERT_FALSE(frame.empty()) << info.name;

        VideoTransform transform;
        transform.SetFrame(frame);
        ImageFile writer;
        const std::string png = test::tempPath(std::string("first_") + info.name + ".png");
        const std::string jpeg = test::tempPath(std::string("first_") + info.name + ".jpeg");
        writer.SavePNG(transform.GetImage(), png);
        writer.SaveJPEG(transform.GetImage(), jpeg);

        // The tool writes one rgb24 frame to standard output, three bytes per pixel; if the clip's
        // size differed, meanDifference would see unequal lengths and fail.
        std::string reference;
        ASSERT_EQ(test::runCommand("ffmpeg -v error -i " + test::shellQuote(test::clipPath(clip)) +
                                       " -frames:v 1 -f rawvideo -pix_fmt rgb24 -",
                                   &reference),
                  0);
        const std::vector<std::uint8_t> want(reference.begin(), reference.end());
        const auto fromPng = test::decodeImage(png);
        const auto fromJpeg = test::decodeImage(jpeg);
        ASSERT_TRUE(fromPng && fromJpeg) << info.name;
        EXPECT_EQ(fromPng->width, info.width);
        EXPECT_EQ(fromPng->height, info.height);
        EXPECT_LT(meanDifference(fromPng->rgb, want), 2.0) << info.name;
        EXPECT_LT(meanDifference(fromJpeg->rgb, want), 4.0) << info.name;

        // The preview packs each pixel into 32 bits, red at bit 16, green at 8 and blue at 0, so
        // it is unpacked in that order to line up with the rgb24 reference.
        VideoView view;
        view.ShowFrame(frame);
        std::vector<std::uint8_t> shown;
        for (std::uint32_t pixel : view.picture())
            for (int shift : {16, 8, 0}) shown.push_back(static_cast<std::uint8_t>(pixel >> shift));
        EXPECT_LT(meanDifference(shown, want), 2.0) << info.name;
    }
}

}  // namespace
}  // namespace fw::video
