#pragma once

// Buffers made by hand and facts read back with ffprobe, for the output role's tests.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scripted_video_file.h"
#include "video/video_file.h"

namespace fw::test {

// A planar 4:2:0 frame of the given (even) size, filled with one shade, at `positionMs`.
video::Bytes syntheticFrame(int width, int height, std::int64_t positionMs, int shade = 128);
// `ms` milliseconds of a 440 Hz tone as an audio block starting at `positionMs`.
video::Bytes toneBlock(int sampleRate, int channels, std::int64_t positionMs, int ms);
video::Bytes toneFrames(int sampleRate, int channels, std::int64_t positionMs, int frames);

// What ffprobe finds in the packets of the first stream of a kind ("v" or "a").
struct StreamSpan {
    int packets = 0;
    int keyFrames = 0;
    double start = 0;  // seconds
    double end = 0;    // time after the last packet
    double length() const { return end - start; }
};
StreamSpan streamSpan(const std::string& path, const std::string& kind);

// The frame rate ffprobe reports for the first video stream, as num/den text.
std::string videoFrameRate(const std::string& path);

// The first bytes of a file.
std::vector<std::uint8_t> fileStart(const std::string& path, std::size_t count);

}  // namespace fw::test

namespace fw::test {

// A source made up on the fly: frames at `frameRate` and tone blocks of `blockBytes`, for
// `lengthMs`; positions and lengths as a source's would be. Feeds the copy loop without a decoder.
class SyntheticSource : public ScriptedVideoFile {
  public:
    SyntheticSource(int width, int height, double frameRate, int sampleRate, int channels,
                    int lengthMs);
    video::Bytes ReadVideoFrame() override;
    video::Bytes ReadAudio(int blockBytes) override;
    std::int32_t VideoPosition() override;
    std::int32_t AudioPosition() override;
    std::int32_t VideoLength() override { return width_ ? length_ : 0; }
    std::int32_t AudioLength() override { return rate_ ? length_ : 0; }
    std::int32_t Width() override { return width_; }
    std::int32_t Height() override { return height_; }
    double FrameRate() override { return frameRate_; }
    std::int32_t SampleRate() override { return rate_; }
    std::int32_t Channels() override { return channels_; }

  private:
    int width_, height_;
    double frameRate_;
    int rate_, channels_, length_;
    std::int64_t frames_ = 0;   // frames read
    std::int64_t samples_ = 0;  // sample frames read
};

}  // namespace fw::test
