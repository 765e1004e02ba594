#include "video_cursor.h"

#include "buffers.h"
#include "ffmpeg_ptr.h"
#include "stream_reader.h"

namespace fw::video {

namespace {

// Frames decoded ahead of the reader: enough to ride over a slow frame, few enough to keep
// memory small for large pictures.
constexpr size_t kFramesAhead = 4;

std::int64_t frameTime(const AVFrame& frame) {
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

}  // namespace

VideoCursor::VideoCursor(std::string path, int stream, const VideoIndex& index)
    : path_(std::move(path)), stream_(stream), index_(index) {}

VideoCursor::~VideoCursor() {
    stopDecoding();
}

std::int64_t VideoCursor::msOf(std::int64_t pts) const {
    return ticksToMs(pts - index_.start(), index_.timeBase) + offsetMs_;
}

void VideoCursor::startSeek() {
    seekPending_ = false;
    skipping_ = true;
    int key = index_.keyBefore(index_.framePts[seekFrame_]);
    if (seekAttempt_ == 1) key -= 2;
    if (seekAttempt_ >= 2 || key < 0 || !reader_->seek(index_.keySeek[key], true)) {
        seekAttempt_ = 2;
        reader_->rewind();
    }
}

VideoCursor::Decoded VideoCursor::decodeNext() {
    Decoded out;
    try {
        if (!reader_) reader_ = std::make_unique<StreamReader>(path_, stream_, true);
        if (seekPending_) startSeek();
        for (;;) {
            const AVFrame* frame = reader_->next();
            if (!frame) {
                skipping_ = false;
                return out;
            }
            const std::int64_t ts = frameTime(*frame);
            if (skipping_) {
                const std::int64_t target = index_.framePts[seekFrame_];
                if (ts != AV_NOPTS_VALUE && ts < target) continue;
                if (ts != AV_NOPTS_VALUE && ts > target && seekAttempt_ < 2) {
                    // The demuxer landed after the frame asked for: start earlier.
                    ++seekAttempt_;
                    startSeek();
                    continue;
                }
                skipping_ = false;
                decodedFrame_ = seekFrame_ - 1;
                decodedSinceSeek_ = false;
            }
            // Frames are numbered by their time in the index, so that a seek and a straight
            // read give a frame the same number even when the decoder drops broken ones.
            int frameIndex = ts == AV_NOPTS_VALUE ? decodedFrame_ + 1 : index_.frameAt(ts);
            if (decodedSinceSeek_ && frameIndex <= decodedFrame_) frameIndex = decodedFrame_ + 1;
            std::int64_t startPts;
            std::int64_t endPts;
            if (frameIndex < static_cast<int>(index_.framePts.size())) {
                startPts = index_.framePts[frameIndex];
                endPts = index_.frameEnd(frameIndex);
            } else {  // more frames than the index knows (a damaged file)
                startPts = ts != AV_NOPTS_VALUE ? ts : index_.end();
                endPts = startPts + index_.lastDuration;
            }
            decodedFrame_ = frameIndex;
            decodedSinceSeek_ = true;
            out.frame = packFrame(*frame, msOf(startPts), frameIndex + 1);
            out.frameIndex = frameIndex;
            out.endMs = msOf(endPts);
            return out;
        }
    } catch (...) {
        out.frame.clear();
        out.error = std::current_exception();
        return out;
    }
}

void VideoCursor::startDecoding() {
    stopRequested_ = false;
    decoding_ = std::thread([this] {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [this] { return stopRequested_ || ready_.size() < kFramesAhead; });
                if (stopRequested_) return;
            }
            Decoded decoded = decodeNext();
            const bool last = decoded.frame.empty();
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(std::move(decoded));
            }
            changed_.notify_all();
            if (last) return;
        }
    });
}

void VideoCursor::stopDecoding() {
    if (!decoding_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    changed_.notify_all();
    decoding_.join();
    ready_.clear();
}

Bytes VideoCursor::read() {
    if (index_.empty() || ended_) return {};
    if (!decoding_.joinable()) startDecoding();
    Decoded decoded;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        decoded = std::move(ready_.front());
        ready_.pop_front();
    }
    changed_.notify_all();
    if (decoded.frame.empty()) {
        // The end, or a failure: the decoding thread has finished either way.
        decoding_.join();
        if (decoded.error) std::rethrow_exception(decoded.error);
        ended_ = true;
        return {};
    }
    lastFrame_ = decoded.frameIndex;
    positionMs_ = decoded.endMs;
    return std::move(decoded.frame);
}

void VideoCursor::seek(std::int64_t positionMs) {
    stopDecoding();
    positionMs_ = positionMs;
    seekPending_ = false;
    skipping_ = false;
    decodedSinceSeek_ = false;
    if (index_.empty()) return;
    const std::int64_t target =
        index_.start() +
        msToTicks(std::max<std::int64_t>(positionMs - offsetMs_, 0), index_.timeBase);
    if (target >= index_.end()) {
        ended_ = true;
        lastFrame_ = static_cast<int>(index_.framePts.size()) - 1;
        return;
    }
    ended_ = false;
    seekFrame_ = index_.frameAt(target);
    lastFrame_ = seekFrame_ - 1;
    decodedFrame_ = lastFrame_;
    seekAttempt_ = 0;
    seekPending_ = true;
}

}  // namespace fw::video
