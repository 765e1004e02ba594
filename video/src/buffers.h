#pragma once

// Layout of the byte arrays that pass between the component and its callers. Callers treat them
// as opaque; inside the component every buffer that comes back in is validated before use, so a
// buffer that was not made here raises VideoError(kErrorBadBuffer) and is never read past its end.

#include <cstdint>

#include "video/video_file.h"

struct AVFrame;

namespace fw::video {

inline constexpr std::uint32_t kFrameMagic = 0x46565746;  // "FWVF"
inline constexpr std::uint32_t kAudioMagic = 0x42415746;  // "FWAB"
inline constexpr std::uint32_t kImageMagic = 0x4d495746;  // "FWIM"

// A decoded video frame in the decoder's own pixel format, planes stored one after the other.
struct FrameHeader {
    std::uint32_t magic;
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pixelFormat;  // AVPixelFormat
    std::int32_t colorRange;   // AVColorRange
    std::int32_t colorSpace;   // AVColorSpace
    std::int32_t planeCount;   // 1..4
    std::int32_t linesize[4];
    std::int32_t planeBytes[4];
    std::int64_t positionMs;   // presentation time of the frame
    std::int32_t frameNumber;  // 1 for the first frame of the file
    std::int32_t sarNum;       // sample aspect ratio, 0/1 when unknown
    std::int32_t sarDen;
    std::int32_t reserved;
};

struct FrameView {
    FrameHeader header;
    const std::uint8_t* data[4];
    int linesize[4];
};

// Copies `frame` (any pixel format the decoders give) into a frame buffer.
Bytes packFrame(const AVFrame& frame, std::int64_t positionMs, std::int32_t frameNumber);
// Checks the buffer (magic, sizes consistent with width, height and pixel format, total length)
// and points into it; throws VideoError(kErrorBadBuffer) otherwise.
FrameView viewFrame(const Bytes& frame);

// A block of interleaved signed 16-bit PCM at the source's own rate and channel count.
struct AudioHeader {
    std::uint32_t magic;
    std::uint32_t headerSize;
    std::int32_t sampleRate;
    std::int32_t channels;
    std::int64_t positionMs;    // time of the block's first sample
    std::int32_t payloadBytes;  // a whole number of sample frames
    std::int32_t reserved;
};

struct AudioView {
    AudioHeader header;
    const std::int16_t* samples;  // not necessarily aligned: read with memcpy
    int sampleFrames;
};

Bytes packAudio(const std::uint8_t* pcm, int payloadBytes, int sampleRate, int channels,
                std::int64_t positionMs);
AudioView viewAudio(const Bytes& block);

// A packed RGB24 image, top row first, no padding. ImageFile saves these as well as the images
// VideoTransform makes, which keep the frame's own planes (video/image_buffer.h).
struct ImageHeader {
    std::uint32_t magic;
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height;
};

struct ImageView {
    ImageHeader header;
    const std::uint8_t* rgb;  // width * 3 bytes per row
};

Bytes makeImage(int width, int height);  // zeroed pixels; fill from imagePixels()
std::uint8_t* imagePixels(Bytes& image);
ImageView viewImage(const Bytes& image);

}  // namespace fw::video
