/*
 * Tests how VideoView places a picture in a drawing area, how it turns frames into opaque RGB
 * pixels, and how it refuses bad input. It also tests that VideoTransform's image tracks the last
 * frame it was given. The two operators let the Placement comparisons print readable values when
 * they fail.
 */
#include <gtest/gtest.h>

#include "tests/video/test_frames.h"
#include "video/video_transform.h"
#include "video/video_view.h"

namespace fw::video {

using Placement = VideoView::Placement;

// Found by argument lookup from the assertions below.
bool operator==(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "{" << p.x << ", " << p.y << ", " << p.width << ", " << p.height << "}";
}

namespace {

// A 160x120 picture in several areas for every view size.
TEST(VideoView, PlacementForEachViewSize) {
    VideoView view;
    view.ShowFrame(makeTestFrame(160, 120, kPatternGradient));
    struct Case {
        int size, areaWidth, areaHeight;
        Placement want;
    };
    // Each case gives a view size, an area and the expected x, y, width and height. For example,
    // size -1 in 400x240 scales by min(400/160, 240/120) = 2 to 320x240, and the picture is
    // centred at x = (400 - 320) / 2 = 40. Size 0 in 100x300 shrinks by 100/160 to 100x75, giving
    // y = (300 - 75) / 2 = 112.
    const Case cases[] = {
        {-1, 320, 240, {0, 0, 320, 240}},   // enlarged to fill
        {-1, 400, 240, {40, 0, 320, 240}},  // height bound, centred across
        {-1, 320, 400, {0, 80, 320, 240}},  // width bound, centred down
        {-1, 80, 80, {0, 10, 80, 60}},      // shrunk to fit
        {-1, 160, 120, {0, 0, 160, 120}},    {0, 320, 240, {80, 60, 160, 120}},  // never enlarged
        {0, 80, 80, {0, 10, 80, 60}},  // but shrunk like zoom to fit
        {0, 100, 300, {0, 112, 100, 75}},    {1, 320, 240, {80, 60, 160, 120}},
        {1, 100, 100, {-30, -10, 160, 120}},  // larger than the area: still centred
        {2, 320, 240, {0, 0, 320, 240}},     {4, 320, 240, {-160, -120, 640, 480}},
        {8, 1280, 960, {0, 0, 1280, 960}},   {-1, 0, 0, {0, 0, 0, 0}},  // no area
    };
    // One view serves every case, so each case must set its own size first, and the getter must
    // return it unchanged.
    for (const Case& c : cases) {
        view.SetViewSize(c.size);
        EXPECT_EQ(view.ViewSize(), c.size);
        EXPECT_EQ(view.placement(c.areaWidth, c.areaHeight), c.want)
            << "size " << c.size << " in " << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(VideoView, ShowsTheFrameAsOpaqueRgbAndClears) {
    VideoView view;
    int changes = 0;
    // onChanged is counted to check that showing a frame, changing the size and clearing each
    // raise it exactly once.
    view.onChanged = [&] { ++changes; };
    EXPECT_FALSE(view.hasPicture());
    // With no picture, every area gets an empty placement.
    EXPECT_EQ(view.placement(100, 100), (Placement{0, 0, 0, 0}));

    view.ShowFrame(makeTestFrame(65, 33, kPatternQuadrants));
    ASSERT_TRUE(view.hasPicture());
    ASSERT_EQ(view.pictureWidth(), 65);
    ASSERT_EQ(view.pictureHeight(), 33);
    ASSERT_EQ(view.picture().size(), 65u * 33u);
    // Each colour channel may differ by up to 4 from the wanted value, which allows for the
    // conversion, but alpha must be exactly 0xff.
    auto near = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) > 4)
                return false;
        return (got >> 24) == 0xff;
    };
    // picture() is row-major, with 65 pixels per row.
    const auto at = [&](int x, int y) { return view.picture()[y * 65 + x]; };
    EXPECT_PRED2(near, at(10, 5), 0xffff0000u);   // red
    EXPECT_PRED2(near, at(50, 5), 0xff00ff00u);   // green
    EXPECT_PRED2(near, at(10, 28), 0xff0000ffu);  // blue
    EXPECT_PRED2(near, at(50, 28), 0xff808080u);  // grey
    EXPECT_EQ(changes, 1);

    view.SetViewSize(2);
    EXPECT_EQ(changes, 2);
    view.Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(view.hasPicture());
    EXPECT_TRUE(view.picture().empty());
    EXPECT_EQ(view.ViewSize(), 2) << "clearing keeps the view size";
}

TEST(VideoView, RefusesForeignFramesAndUnknownSizes) {
    VideoView view;
    view.ShowFrame(makeTestFrame(8, 8, kPatternGradient));
    VideoTransform transform;
    transform.SetFrame(makeTestFrame(8, 8, kPatternGradient));
    // An empty buffer, arbitrary bytes and an image taken from VideoTransform are all refused as
    // frames, with the same error number.
    for (const Bytes& bad : {Bytes{}, Bytes(100, 0x46), transform.GetImage()}) {
        try {
            view.ShowFrame(bad);
            ADD_FAILURE() << "a foreign buffer was shown";
        } catch (const VideoError& error) {
            EXPECT_EQ(error.number(), kErrorBadBuffer);
        }
    }
    EXPECT_TRUE(view.hasPicture()) << "a refused frame leaves the last picture";
    // Sizes -2, 3 and 16 are refused, and the size stays at its default of -1 because none was
    // ever accepted.
    for (int size : {-2, 3, 16}) EXPECT_THROW(view.SetViewSize(size), VideoError);
    EXPECT_EQ(view.ViewSize(), -1);
}

TEST(VideoTransform, ImageFollowsTheLastFrameAndRefusesForeignBuffers) {
    VideoTransform transform;
    EXPECT_TRUE(transform.GetImage().empty()) << "no frame yet";
    transform.SetFrame(makeTestFrame(20, 10, kPatternQuadrants));
    const Bytes first = transform.GetImage();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(transform.GetImage(), first) << "the image can be taken again";
    transform.SetFrame(makeTestFrame(20, 10, kPatternBlackWhite));
    EXPECT_NE(transform.GetImage(), first);

    // first is an image, not a frame, so it is refused just like the empty and zeroed buffers.
    for (const Bytes& bad : {Bytes{}, first, Bytes(64, 0)}) {
        try {
            transform.SetFrame(bad);
            ADD_FAILURE() << "a foreign buffer was taken as a frame";
        } catch (const VideoError& error) {
            EXPECT_EQ(error.number(), kErrorBadBuffer);
        }
    }
}

}  // namespace
}  // namespace fw::video
