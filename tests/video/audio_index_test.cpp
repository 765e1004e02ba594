// The audio index keeps one piece for a run of pieces that follow on without a gap when its time
// base counts whole samples: it must tell the same sample for every time as the index of every
// piece would, and seek to a time at or before the sample asked for.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ffmpeg_ptr.h"
#include "input_index.h"

namespace fw::video {
namespace {

struct Piece {
    std::int64_t pts;
    std::int64_t samples;
};

// The sample at `pts` with every piece at hand.
std::int64_t sampleFromAll(const std::vector<Piece>& pieces, Rational tb, int rate,
                           std::int64_t pts) {
    std::int64_t start = 0;
    size_t at = 0;
    std::int64_t atStart = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].pts <= pts) {
            at = i;
            atStart = start;
        }
        start += pieces[i].samples;
    }
    return atStart +
           av_rescale_q(pts - pieces[at].pts, AVRational{tb.num, tb.den}, AVRational{1, rate});
}

TEST(AudioIndex, MergedPiecesTellTheSameSamplesAndSeekNoLaterThanAsked) {
    struct Case {
        const char* name;
        Rational timeBase;
        int rate;
        std::vector<Piece> pieces;
        size_t stored;  // pieces the index keeps
    };
    const Case cases[] = {
        {"PCM in AVI: one run",
         {1, 44100},
         44100,
         {{0, 1024}, {1024, 1024}, {2048, 1024}, {3072, 500}},
         1},
        {"PCM with a gap and an overlap",
         {1, 22050},
         22050,
         {{100, 1000}, {1100, 1000}, {2600, 1000}, {3500, 1000}, {4500, 1000}},
         3},
        {"MP3 in AVI: a tick per frame",
         {1152, 44100},
         44100,
         {{0, 1152}, {1, 1152}, {2, 1152}, {4, 1152}},
         2},
        {"milliseconds: nothing merges", {1, 1000}, 44100, {{0, 2048}, {46, 2048}, {93, 2048}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioIndex index;
        index.timeBase = c.timeBase;
        index.sampleRate = c.rate;
        std::int64_t total = 0;
        for (const Piece& p : c.pieces) {
            index.addPiece(p.pts, p.samples);
            total += p.samples;
        }
        EXPECT_EQ(index.packetPts.size(), c.stored);
        EXPECT_EQ(index.totalSamples, total);
        EXPECT_EQ(index.start(), c.pieces.front().pts);
        const std::int64_t last = c.pieces.back().pts + 2 * c.pieces.back().samples;
        for (std::int64_t pts = c.pieces.front().pts - 3; pts <= last; ++pts)
            ASSERT_EQ(index.sampleAt(pts), sampleFromAll(c.pieces, c.timeBase, c.rate, pts))
                << "at " << pts;
        for (std::int64_t sample = 0; sample < total; sample += 97) {
            const std::int64_t time = index.seekTime(sample);
            if (sample < c.pieces.front().samples) {
                EXPECT_EQ(time, -1) << "sample " << sample;  // the first piece: read from the start
                continue;
            }
            ASSERT_GE(time, c.pieces.front().pts);
            EXPECT_LE(index.sampleAt(time), sample) << "sample " << sample;
        }
    }
}

}  // namespace
}  // namespace fw::video
