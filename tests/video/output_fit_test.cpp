// The sizes and rates the output encoders are given for what the source has: the nearest the
// encoder takes in the source's shape, or a refusal.

#include "output_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fw::video {
namespace {

TEST(OutputFit, SizesBecomeTheNearestTheEncoderTakesInTheSameShape) {
    struct Case {
        const char* encoder;
        FrameSize wanted;
        std::optional<FrameSize> fitted;  // empty: refused
    } cases[] = {
        // Under RealVideo 1.0's 4096 macroblocks, in 16-pixel steps, portrait or landscape.
        {"rv10", {1080, 1920}, FrameSize{768, 1360}},
        {"rv10", {1920, 1080}, FrameSize{1360, 768}},
        // RealVideo 2.0: 4-pixel steps, macroblocks counted on the size rounded up.
        {"rv20", {1080, 1920}, FrameSize{760, 1352}},
        {"rv20", {333, 187}, FrameSize{332, 188}},
        {"rv10", {80, 60}, FrameSize{80, 64}},
        // MPEG-1 states at most 4095 a side; MPEG-2 and Cinepak only round.
        {"mpeg1video", {16000, 9000}, FrameSize{4094, 2302}},
        {"mpeg2video", {175, 120}, FrameSize{176, 120}},
        {"cinepak", {174, 98}, FrameSize{176, 100}},
        // Far thinner than one block: no size keeps the shape.
        {"rv10", {4000, 6}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoder) + " " + sizeText(c.wanted));
        const auto fitted = fitPicture(c.wanted, pictureLimits(c.encoder));
        ASSERT_EQ(fitted.has_value(), c.fitted.has_value());
        if (fitted) {
            EXPECT_EQ(sizeText(*fitted), sizeText(*c.fitted));
        }
    }
}

TEST(OutputFit, RealMediaRatesAreWholeFramesUpToThirty) {
    EXPECT_EQ(realMediaRate(1000000.0 / 33333), 30);
    EXPECT_EQ(realMediaRate(29.97), 30);
    EXPECT_EQ(realMediaRate(7.5), 8);
    EXPECT_EQ(realMediaRate(59.94), 30);
    EXPECT_EQ(realMediaRate(0.5), 1);
    EXPECT_EQ(realMediaRate(0), 25);  // unknown: the usual rate
    EXPECT_EQ(rateText(29.97), "29.97");
    EXPECT_EQ(rateText(7.5), "7.5");
    EXPECT_EQ(rateText(25), "25");
}

}  // namespace
}  // namespace fw::video
