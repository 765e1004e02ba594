#pragma once

// Reading position in a file's video: decoded frames in order, seeking to the frame shown at a
// time, the number and the end time of the last frame read. A thread of the cursor's own decodes
// a few frames ahead of the reader, so decoding overlaps with what the caller does with a frame;
// it stops before every seek and with the cursor, and the frames come out exactly as a decode on
// the caller's thread would give them. Whatever that thread throws reaches the reader once, from
// the read that would have returned the frame, as a VideoError.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "ffmpeg_ptr.h"
#include "input_index.h"
#include "video/video_file.h"

namespace fw::video {

class SharedDemuxer;
class StreamReader;

class VideoCursor {
  public:
    // `index` must outlive the cursor. The file is opened on the first read, through `shared`
    // when it is given and can still serve the stream.
    VideoCursor(std::string path, int stream, const VideoIndex& index,
                std::shared_ptr<SharedDemuxer> shared = nullptr);
    ~VideoCursor();  // stops and joins the decoding thread
    VideoCursor(const VideoCursor&) = delete;
    VideoCursor& operator=(const VideoCursor&) = delete;

    Bytes read();  // the next frame buffer; empty at the end
    void seek(std::int64_t positionMs);
    // Where the next read starts: the end of the last frame read (or the seek position).
    std::int64_t positionMs() const { return positionMs_; }
    int currentFrame() const { return lastFrame_ + 1; }  // 1-based, 0 before the first
    // Milliseconds from the start of the file's timeline to `pts`.
    std::int64_t msOf(std::int64_t pts) const;
    // Where the first frame lies on the file's timeline, which both streams share so that a
    // stream that starts later keeps its distance from the other. Set before the first read.
    void setStartOffset(std::int64_t ms) {
        offsetMs_ = ms;
        positionMs_ = ms;
    }

  private:
    // One decoded frame as the reader will see it.
    struct Decoded {
        Bytes frame;  // empty at the end of the stream
        int frameIndex = -1;
        std::int64_t endMs = 0;
    };

    Decoded decodeNext();  // runs on the decoding thread while it exists
    Decoded emit(const AVFrame& picture, int frameIndex) const;
    bool anchor();  // numbers the first picture since decoding (re)started; false: restarted
    int keyDecodingStartedOn() const;
    void startSeek();
    void restartFromFirstKey();
    void startDecoding();
    void decodeAhead(std::stop_token stop);  // the decoding thread's body
    void stopDecoding();
    Decoded nextDecoded();  // waits for the next frame; empty at the end; raises a failure

    std::string path_;
    int stream_;
    const VideoIndex& index_;
    std::int64_t offsetMs_ = 0;
    std::shared_ptr<SharedDemuxer> shared_;  // handed to the reader when it is made

    // The reader's side.
    bool ended_ = false;
    int lastFrame_ = -1;  // index of the last frame read
    std::int64_t positionMs_ = 0;

    // The decoder's side: touched only by the decoding thread while it runs. Pictures come out
    // of the decoder in display order, so they are numbered by counting from the frame of the
    // key picture decoding started on; frames that repeat a picture are filled in between.
    std::unique_ptr<StreamReader> reader_;
    int nextFrame_ = 0;            // the frame the next picture or repeat stands for
    bool anchorPending_ = true;    // the next picture is the first since decoding (re)started
    bool fromStart_ = true;        // decoding (re)started at the file's first key frame
    FramePtr held_ = makeFrame();  // the last picture, for the frames that repeat it
    bool hasHeld_ = false;
    bool seekPending_ = false;
    int seekFrame_ = 0;    // the first frame handed out after a seek (0: the file's first)
    int seekAttempt_ = 0;  // 0: nearest key frame, 1: an earlier one, 2: from the start

    // Between the two, under mutex_.
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Decoded> ready_;
    bool finished_ = false;       // the thread has ended: the stream's end or a failure
    std::exception_ptr failure_;  // what ended it, when something was thrown

    // No thread could be started: frames are decoded on the caller's thread as it reads.
    bool synchronous_ = false;
    // Declared last, so that it is stopped and joined before anything it uses is destroyed, on
    // every path out of the cursor.
    std::jthread decoding_;
};

}  // namespace fw::video
