#include "video_cursor.h"

#include <new>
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

}  // namespace

VideoCursor::VideoCursor(std::string path, int stream, const VideoIndex& index,
                         std::shared_ptr<SharedDemuxer> shared)
    : path_(std::move(path)), stream_(stream), index_(index), shared_(std::move(shared)) {}

VideoCursor::~VideoCursor() = default;  // decoding_ is declared last: it stops and joins first

std::int64_t VideoCursor::msOf(std::int64_t pts) const {
    return ticksToMs(pts - index_.start(), index_.timeBase) + offsetMs_;
}

void VideoCursor::restartFromFirstKey() {
    anchorPending_ = true;
    fromStart_ = true;
    hasHeld_ = false;
    if (!index_.keyFrame.empty()) reader_->waitForKey();
}

void VideoCursor::startSeek() {
    seekPending_ = false;
    anchorPending_ = true;
    hasHeld_ = false;
    fromStart_ = false;
    int key = index_.keyBefore(seekFrame_);
    if (seekAttempt_ == 1) key -= 2;
    if (seekAttempt_ >= 2 || key < 0 || !reader_->seek(index_.keySeek[key], true)) {
        seekAttempt_ = 2;
        reader_->rewind(!index_.keyFrame.empty());
        fromStart_ = true;
    }
}

int VideoCursor::keyDecodingStartedOn() const {
    const std::int64_t pos = reader_->firstPacketPos();
    const std::int64_t time = reader_->firstPacketTime();
    const int keys = static_cast<int>(index_.keyFrame.size());
    if (pos >= 0) {
        for (int k = 0; k < keys; ++k)
            if (index_.keyPos[k] == pos) return k;
    }
    // Demuxers that assemble packets (MPEG program streams) know no position, and often no
    // decoding time, for the first packet after a seek.
    if (time != AV_NOPTS_VALUE) {
        for (int k = 0; k < keys; ++k)
            if (index_.keySeek[k] == time || index_.keyPts[k] == time) return k;
    }
    return -1;
}

bool VideoCursor::anchor() {
    anchorPending_ = false;
    const int key = keyDecodingStartedOn();
    int frame;
    if (key >= 0) {
        frame = index_.keyFrame[key];
    } else if (fromStart_) {
        frame = index_.keyFrame.empty() ? 0 : index_.keyFrame.front();
    } else {
        // The demuxer landed where the index knows no key frame: start from the beginning.
        seekAttempt_ = 2;
        startSeek();
        return false;
    }
    if (frame > seekFrame_ && seekAttempt_ < 2) {
        // Landed after the frame asked for: start earlier.
        ++seekAttempt_;
        startSeek();
        return false;
    }
    nextFrame_ = frame;
    return true;
}

VideoCursor::Decoded VideoCursor::emit(const AVFrame& picture, int frameIndex) const {
    Decoded out;
    out.frame = packFrame(picture, msOf(index_.framePts[frameIndex]), frameIndex + 1);
    out.frameIndex = frameIndex;
    out.endMs = msOf(index_.frameEnd(frameIndex));
    return out;
}

VideoCursor::Decoded VideoCursor::decodeNext() {
    if (!reader_) {
        reader_ = std::make_unique<StreamReader>(path_, stream_, true, std::move(shared_));
        restartFromFirstKey();
    }
    if (seekPending_) startSeek();
    const int count = index_.count();
    for (;;) {
        if (!anchorPending_ && nextFrame_ >= count) return {};
        if (hasHeld_ && !anchorPending_ && index_.repeatsPicture(nextFrame_)) {
            const int frame = nextFrame_++;
            if (frame >= seekFrame_) return emit(*held_, frame);
            continue;
        }
        const AVFrame* picture = reader_->next();
        if (!picture) {
            // The decoder gave fewer pictures than the file has frames (a damaged end, or the
            // last reference of a packed stream): the rest show the last picture again.
            if (!hasHeld_ || anchorPending_) return {};
            const int frame = nextFrame_++;
            if (frame >= seekFrame_) return emit(*held_, frame);
            continue;
        }
        if (anchorPending_ && !anchor()) continue;
        if (nextFrame_ >= count) return {};  // more pictures than frames: the index decides
        av_frame_unref(held_.get());
        if (av_frame_ref(held_.get(), picture) < 0) throw std::bad_alloc();
        hasHeld_ = true;
        const int frame = nextFrame_++;
        if (frame >= seekFrame_) return emit(*held_, frame);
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
    if (index_.empty()) return;
    const std::int64_t target =
        index_.start() +
        msToTicks(std::max<std::int64_t>(positionMs - offsetMs_, 0), index_.timeBase);
    if (target >= index_.end()) {
        ended_ = true;
        lastFrame_ = index_.count() - 1;
        return;
    }
    ended_ = false;
    seekFrame_ = index_.frameAt(target);
    lastFrame_ = seekFrame_ - 1;
    seekAttempt_ = 0;
    seekPending_ = true;
}

}  // namespace fw::video
