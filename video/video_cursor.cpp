/*
 * Reads one video stream through a lazily opened StreamReader, numbering and timing each frame
 * from a prebuilt index. seek only records the target frame and resets the counters; the next read
 * calls startSeek. startSeek jumps to a key entry from the index, and read then discards decoded
 * frames until the target's timestamp. When the decoder lands past the target, read retries from
 * an earlier key entry and finally from a rewind.
 */
#include "video/video_cursor.h"

#include "video/buffers.h"
#include "video/ffmpeg_ptr.h"
#include "video/stream_reader.h"

namespace fw::video {

namespace {

std::int64_t frameTime(const AVFrame& frame) {
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

}  // namespace

VideoCursor::VideoCursor(std::string path, int stream, const VideoIndex& index)
    : path_(std::move(path)), stream_(stream), index_(index) {}

VideoCursor::~VideoCursor() = default;

std::int64_t VideoCursor::msOf(std::int64_t pts) const {
    return ticksToMs(pts - index_.start(), index_.timeBase);
}

void VideoCursor::startSeek() {
    seekPending_ = false;
    skipping_ = true;
    int key = index_.keyBefore(index_.framePts[seekFrame_]);
    // The second attempt goes two key entries further back, e.g. entry 5 becomes 3; a negative
    // result falls through to the rewind.
    if (seekAttempt_ == 1) key -= 2;
    if (seekAttempt_ >= 2 || key < 0 || !reader_->seek(index_.keySeek[key], true)) {
        seekAttempt_ = 2;
        reader_->rewind();
    }
}

Bytes VideoCursor::read() {
    if (index_.empty() || ended_) return {};
    if (!reader_) reader_ = std::make_unique<StreamReader>(path_, stream_, true);
    if (seekPending_) startSeek();
    for (;;) {
        const AVFrame* frame = reader_->next();
        if (!frame) {
            ended_ = true;
            skipping_ = false;
            return {};
        }
        const std::int64_t ts = frameTime(*frame);
        if (skipping_) {
            const std::int64_t target = index_.framePts[seekFrame_];
            // A frame without a timestamp cannot be placed, so it ends the skip.
            if (ts != AV_NOPTS_VALUE && ts < target) continue;
            if (ts != AV_NOPTS_VALUE && ts > target && seekAttempt_ < 2) {
                // The demuxer landed after the frame asked for: start earlier.
                ++seekAttempt_;
                startSeek();
                continue;
            }
            skipping_ = false;
            // The frame that ends the skip is numbered seekFrame_ by way of lastFrame_ + 1 when it
            // has no timestamp.
            lastFrame_ = seekFrame_ - 1;
            readSinceSeek_ = false;
        }
        // Frames are numbered by their time in the index, so that a seek and a straight read
        // give a frame the same number even when the decoder drops broken ones.
        int frameIndex = ts == AV_NOPTS_VALUE ? lastFrame_ + 1 : index_.frameAt(ts);
        // Keeps numbers rising within one run of reads: a frame mapping to 7 right after 7 becomes
        // 8.
        if (readSinceSeek_ && frameIndex <= lastFrame_) frameIndex = lastFrame_ + 1;
        std::int64_t startPts;
        std::int64_t endPts;
        if (frameIndex < static_cast<int>(index_.framePts.size())) {
            startPts = index_.framePts[frameIndex];
            endPts = index_.frameEnd(frameIndex);
        } else {  // more frames than the index knows (a damaged file)
            startPts = ts != AV_NOPTS_VALUE ? ts : index_.end();
            endPts = startPts + index_.lastDuration;
        }
        lastFrame_ = frameIndex;
        readSinceSeek_ = true;
        positionMs_ = msOf(endPts);
        return packFrame(*frame, msOf(startPts), frameIndex + 1);
    }
}

void VideoCursor::seek(std::int64_t positionMs) {
    positionMs_ = positionMs;
    seekPending_ = false;
    skipping_ = false;
    readSinceSeek_ = false;
    if (index_.empty()) return;
    // At or past the index's end the cursor ends, and currentFrame reports the frame count.
    const std::int64_t target = index_.start() + msToTicks(positionMs, index_.timeBase);
    if (target >= index_.end()) {
        ended_ = true;
        lastFrame_ = static_cast<int>(index_.framePts.size()) - 1;
        return;
    }
    ended_ = false;
    seekFrame_ = index_.frameAt(target);
    lastFrame_ = seekFrame_ - 1;
    seekAttempt_ = 0;
    seekPending_ = true;
}

}  // namespace fw::video
