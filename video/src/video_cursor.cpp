#include "video_cursor.h"

#include <system_error>
#include <utility>

#include "buffers.h"
#include "ffmpeg_ptr.h"
#include "stream_reader.h"
#include "thread_failure.h"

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

VideoCursor::~VideoCursor() = default;  // decoding_ is declared last: it stops and joins first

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
}

void VideoCursor::startDecoding() {
    finished_ = false;
    failure_ = nullptr;
    try {
        decoding_ = std::jthread([this](std::stop_token stop) { decodeAhead(stop); });
    } catch (const std::system_error&) {
        synchronous_ = true;  // the machine has no thread to spare: decode as the caller reads
    }
}

void VideoCursor::decodeAhead(std::stop_token stop) {
    try {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [this] { return ready_.size() < kFramesAhead; }))
                    return;
            }
            throwArmedFault(ThreadSite::Decoder);
            Decoded decoded = decodeNext();
            const bool last = decoded.frame.empty();
            {
                std::lock_guard lock(mutex_);
                if (last)
                    finished_ = true;
                else
                    ready_.push_back(std::move(decoded));
            }
            changed_.notify_all();
            if (last) return;
        }
    } catch (...) {
        // Nothing leaves the thread: the reader raises it from the read that reaches it.
        {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            finished_ = true;
        }
        changed_.notify_all();
    }
}

void VideoCursor::stopDecoding() {
    if (decoding_.joinable()) {
        decoding_.request_stop();
        decoding_.join();
    }
    ready_.clear();
    finished_ = false;
    failure_ = nullptr;
}

VideoCursor::Decoded VideoCursor::nextDecoded() {
    if (!synchronous_ && !decoding_.joinable()) startDecoding();
    if (synchronous_) {
        try {
            return decodeNext();
        } catch (...) {
            throw asVideoError(std::current_exception(), kErrorGeneric,
                               "Decoding the video of '" + path_ + "' failed");
        }
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
    if (!ready_.empty()) {
        Decoded decoded = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return decoded;
    }
    // The end, or a failure: the thread has finished either way, and the next read after a
    // failure starts a new one where this one stopped.
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    finished_ = false;
    lock.unlock();
    decoding_.join();
    if (failure)
        throw asVideoError(failure, kErrorGeneric, "Decoding the video of '" + path_ + "' failed");
    return {};
}

Bytes VideoCursor::read() {
    if (index_.empty() || ended_) return {};
    Decoded decoded = nextDecoded();
    if (decoded.frame.empty()) {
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
