#include "video/image_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clips.h"
#include "image_test_support.h"
#include "tests/video/test_frames.h"
#include "video/video_error.h"
#include "video/video_transform.h"

namespace fw::video {
namespace {

Bytes imageOf(const Bytes& frame) {
    VideoTransform transform;
    transform.SetFrame(frame);
    return transform.GetImage();
}

// Saves run behind the caller: every file is complete once Finish returns (or the saver is gone),
// and a failure is raised once, by a later Start or by Finish.
TEST(ImageSaver, FilesAreCompleteAfterFinishAndAFailureIsRaisedOnce) {
    const Bytes image = imageOf(makeTestFrame(64, 48, kPatternQuadrants));
    const std::filesystem::path folder = test::tempPath("saver");
    std::filesystem::create_directories(folder);
    const std::string missing = (folder / "missing" / "Frame1.png").string();
    {
        ImageSaver saver;
        for (int i = 1; i <= 3; ++i)
            saver.Start(&ImageFile::SavePNG, image,
                        (folder / ("Frame" + std::to_string(i) + ".png")).string());
        saver.Finish();
        for (int i = 1; i <= 3; ++i) {
            const auto back =
                test::decodeImage((folder / ("Frame" + std::to_string(i) + ".png")).string());
            ASSERT_TRUE(back) << i;
            EXPECT_EQ(back->width, 64);
        }

        saver.Start(&ImageFile::SaveBMP, image, missing);
        int raised = 0;
        for (int i = 4; i <= 6; ++i) {
            try {
                saver.Start(&ImageFile::SaveBMP, image,
                            (folder / ("Frame" + std::to_string(i) + ".bmp")).string());
            } catch (const VideoError& e) {
                ++raised;
                EXPECT_EQ(e.number(), kErrorImage);
            }
        }
        try {
            saver.Finish();
        } catch (const VideoError& e) {
            ++raised;
            EXPECT_EQ(e.number(), kErrorImage);
        }
        EXPECT_EQ(raised, 1);
        EXPECT_NO_THROW(saver.Finish());
        // The last one is still being written when the saver goes.
        saver.Start(&ImageFile::SaveJPEG, image, (folder / "Last.jpeg").string());
    }
    EXPECT_TRUE(test::decodeImage((folder / "Last.jpeg").string()));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace fw::video
