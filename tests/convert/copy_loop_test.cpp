#include "convert/copy_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scripted_video_file.h"

namespace fw::convert {
namespace {

using video::Bytes;

// A source of `frames` video frames of 40 ms and `blocks` audio blocks of 30 ms; positions are
// where the next read starts. Reads are logged, and so is whatever reaches the output.
class ScriptedSource : public test::ScriptedVideoFile {
  public:
    ScriptedSource(int frames, int blocks, std::vector<std::string>& log)
        : frames_(frames), blocks_(blocks), log_(log) {}
    void startAt(int frame, int block) {
        frameRead_ = frame;
        blockRead_ = block;
    }
    // A source without audio reports position 0 and an empty first block.
    int audioReads = 0;

    // Every call the loop makes of the source.
    int touches = 0;

    Bytes ReadVideoFrame() override {
        ++touches;
        if (frameRead_ >= frames_) return {};
        ++frameRead_;
        log_.push_back("readV" + std::to_string(frameRead_));
        return Bytes{static_cast<std::uint8_t>('V'), static_cast<std::uint8_t>(frameRead_)};
    }
    Bytes ReadAudio(int blockSize) override {
        EXPECT_EQ(blockSize, kAudioBlockSize);
        ++touches;
        ++audioReads;
        if (blockRead_ >= blocks_) return {};
        ++blockRead_;
        log_.push_back("readA" + std::to_string(blockRead_));
        return Bytes{static_cast<std::uint8_t>('A'), static_cast<std::uint8_t>(blockRead_)};
    }
    std::int32_t VideoPosition() override {
        ++touches;
        return frameRead_ * 40;
    }
    std::int32_t AudioPosition() override {
        ++touches;
        return blockRead_ * 30;
    }
    std::int32_t VideoLength() override {
        ++touches;
        return frames_ * 40;
    }
    std::int32_t AudioLength() override {
        ++touches;
        return blocks_ * 30;
    }

  private:
    int frames_, blocks_;
    int frameRead_ = 0, blockRead_ = 0;
    std::vector<std::string>& log_;
};

class RecordingOutput : public test::ScriptedVideoFile {
  public:
    explicit RecordingOutput(std::vector<std::string>& log) : log_(log) {}
    void WriteVideoFrame(Bytes frame) override {
        log_.push_back("V" + std::to_string(frame.at(1)));
    }
    void WriteAudio(Bytes block) override {
        log_.push_back("A" + std::to_string(block.at(1)));
    }

  private:
    std::vector<std::string>& log_;
};

std::vector<std::string> writes(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& entry : log) {
        if (entry.rfind("read", 0) != 0) out.push_back(entry);
    }
    return out;
}

struct CopyRun {
    std::vector<std::string> log;
    std::vector<int> progress;
    int events = 0;
    CopyEnd end{};
};

CopyRun copy(int frames, int blocks, CopyOptions options, int startFrame = 0, int startBlock = 0,
             int stopAfterEvents = -1) {
    CopyRun run;
    ScriptedSource in(frames, blocks, run.log);
    in.startAt(startFrame, startBlock);
    RecordingOutput out(run.log);
    CopyHooks hooks;
    hooks.progress = [&](int percent) { run.progress.push_back(percent); };
    hooks.doEvents = [&] { ++run.events; };
    hooks.stopRequested = [&] { return stopAfterEvents >= 0 && run.events >= stopAfterEvents; };
    run.end = copyStreams(in, out, options, hooks);
    return run;
}

CopyOptions window(double stopTime) {
    return CopyOptions{stopTime, false, true, true};
}

TEST(CopyLoop, InterleavesByPositionAndReportsProgressEveryStep) {
    const CopyRun run = copy(3, 4, window(1000));
    EXPECT_EQ(run.end, CopyEnd::Finished);
    EXPECT_EQ(writes(run.log),
              (std::vector<std::string>{"V1", "A1", "A2", "V2", "A3", "V3", "A4"}));
    // (a + v) * 100 / 240 after each step; the last step finds both streams ended.
    EXPECT_EQ(run.progress, (std::vector<int>{29, 42, 71, 100, 100}));
    EXPECT_EQ(run.events, 4);  // the step that finishes leaves before letting events run
}

TEST(CopyLoop, StreamsEndOnceTheirPositionPassesTheStopTime) {
    // From the start up to 50 ms: audio passes it first, video goes on alone until it passes.
    CopyRun run = copy(10, 10, window(50));
    EXPECT_EQ(writes(run.log), (std::vector<std::string>{"V1", "A1", "A2", "V2"}));
    // After a seek to 80/90 ms with the window ending at 130 ms.
    run = copy(10, 10, window(130), 2, 3);
    EXPECT_EQ(writes(run.log), (std::vector<std::string>{"V3", "A4", "V4", "A5"}));
    // A window that ends before the start: nothing is copied.
    run = copy(10, 10, window(40), 2, 3);
    EXPECT_TRUE(writes(run.log).empty());
    EXPECT_EQ(run.end, CopyEnd::Finished);
}

TEST(CopyLoop, SourceWithoutAudioFinishesAudioOnTheFirstEmptyBlock) {
    CopyRun run;
    ScriptedSource in(3, 0, run.log);
    RecordingOutput out(run.log);
    EXPECT_EQ(copyStreams(in, out, window(1000), {}), CopyEnd::Finished);
    EXPECT_EQ(run.log, (std::vector<std::string>{"readV1", "V1", "readV2", "V2", "readV3", "V3"}));
    EXPECT_EQ(in.audioReads, 1);
}

TEST(CopyLoop, WhatIsNotConvertedIsDroppedForWindowsMediaAndHandedOnOtherwise) {
    const CopyRun wmv = copy(2, 2, CopyOptions{1000, true, true, false});
    EXPECT_EQ(writes(wmv.log), (std::vector<std::string>{"V1", "V2"}));
    EXPECT_EQ(std::count(wmv.log.begin(), wmv.log.end(), "readA2"), 1);  // read all the same

    const CopyRun wmvNoVideo = copy(2, 2, CopyOptions{1000, true, false, true});
    EXPECT_EQ(writes(wmvNoVideo.log), (std::vector<std::string>{"A1", "A2"}));

    // Other formats leave the stream out on the output object and still hand every block on.
    const CopyRun avi = copy(2, 2, CopyOptions{1000, false, true, false});
    EXPECT_EQ(writes(avi.log), (std::vector<std::string>{"V1", "A1", "A2", "V2"}));
}

TEST(CopyLoop, StopRequestedDuringEventsEndsTheCopyAtTheNextStep) {
    const CopyRun run = copy(10, 10, window(10000), 0, 0, 2);
    EXPECT_EQ(run.end, CopyEnd::Stopped);
    EXPECT_EQ(run.events, 2);
    // Two steps ran; the stop set during the second step's events is seen before any read.
    EXPECT_EQ(writes(run.log), (std::vector<std::string>{"V1", "A1", "A2"}));
}

TEST(CopyLoop, TheEndOfTheWindowLeavesRightAfterItsEventsWithoutTouchingEitherFile) {
    struct Case {
        int endAtEvent;  // 0: ending before the loop starts
        bool stopToo;    // a stop requested in the same events
        std::vector<std::string> log;
    } cases[] = {
        {0, false, {}},
        {2, false, {"readV1", "V1", "readA1", "A1", "readA2", "A2"}},
        {2, true, {"readV1", "V1", "readA1", "A1", "readA2", "A2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        ScriptedSource in(10, 10, log);
        RecordingOutput out(log);
        int events = 0;
        bool ending = c.endAtEvent == 0;
        int touchesAtEnd = 0;
        std::size_t logAtEnd = 0;
        std::vector<int> progress;
        CopyHooks hooks;
        hooks.progress = [&](int percent) { progress.push_back(percent); };
        hooks.doEvents = [&] {
            if (++events != c.endAtEvent) return;
            ending = true;
            touchesAtEnd = in.touches;
            logAtEnd = log.size();
        };
        hooks.stopRequested = [&] { return c.stopToo && ending; };
        hooks.ending = [&] { return ending; };

        EXPECT_EQ(copyStreams(in, out, window(10000), hooks), CopyEnd::Ended) << c.endAtEvent;
        EXPECT_EQ(log, c.log) << c.endAtEvent;
        EXPECT_EQ(events, c.endAtEvent);
        EXPECT_EQ(progress.size(), static_cast<std::size_t>(c.endAtEvent));
        EXPECT_EQ(in.touches, touchesAtEnd) << c.endAtEvent;
        EXPECT_EQ(log.size(), logAtEnd) << c.endAtEvent;
    }
}

TEST(CopyLoop, PercentIsCappedRoundedHalfToEvenAndDoesNotOverflow) {
    struct Case {
        std::int64_t a, v, audioLength, videoLength;
        int percent;
    } cases[] = {
        {5, 0, 100, 100, 2},        // 2.5 -> 2
        {27, 0, 100, 100, 14},      // 13.5 -> 14
        {25, 0, 100, 100, 12},      // 12.5 -> 12
        {300, 300, 250, 250, 100},  // past the lengths
        {0, 0, 0, 0, 0},            // nothing to measure against
        // Three hours of each stream: 32-bit arithmetic would overflow here.
        {10'800'000, 10'800'000, 10'800'000, 10'800'000, 100},
        {10'000'000, 11'000'000, 21'600'000, 21'600'000, 49},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copyPercent(c.a, c.v, c.audioLength, c.videoLength), c.percent)
            << c.a << " " << c.v << " " << c.audioLength << " " << c.videoLength;
    }
}

}  // namespace
}  // namespace fw::convert
