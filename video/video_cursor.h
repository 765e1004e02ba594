#pragma once

// Reading position in a file's video: decoded frames in order, seeking to the frame shown at a
// time, the number and the end time of the last frame read.

#include <cstdint>
#include <memory>
#include <string>

#include "video/input_index.h"
#include "video/video_file.h"

namespace fw::video {

class StreamReader;

class VideoCursor {
  public:
    // `index` must outlive the cursor. The file is opened on the first read.
    VideoCursor(std::string path, int stream, const VideoIndex& index);
    ~VideoCursor();
    VideoCursor(const VideoCursor&) = delete;
    VideoCursor& operator=(const VideoCursor&) = delete;

    Bytes read();  // the next frame buffer; empty at the end
    void seek(std::int64_t positionMs);
    // Where the next read starts: the end of the last frame read (or the seek position).
    std::int64_t positionMs() const { return positionMs_; }
    int currentFrame() const { return lastFrame_ + 1; }  // 1-based, 0 before the first
    // Milliseconds from the first frame to `pts`.
    std::int64_t msOf(std::int64_t pts) const;

  private:
    void startSeek();

    std::string path_;
    int stream_;
    const VideoIndex& index_;
    std::unique_ptr<StreamReader> reader_;
    bool ended_ = false;
    int lastFrame_ = -1;  // index of the last frame read
    bool readSinceSeek_ = false;
    std::int64_t positionMs_ = 0;
    bool seekPending_ = false;
    int seekFrame_ = -1;     // the frame the next read returns after a seek
    int seekAttempt_ = 0;    // 0: nearest key frame, 1: an earlier one, 2: from the start
    bool skipping_ = false;  // discarding decoded frames before seekFrame_
};

}  // namespace fw::video
