/*
 * Packs decoded video frames and 16-bit PCM audio into self-describing byte arrays, makes RGB
 * images, and checks such arrays when they come back, returning views that point into them. Each
 * kind starts with a header holding a magic value and its own header size. Packing writes the
 * header and then the payload. Viewing derives every size again from the header's width, height,
 * pixel format or channel count, and rejects the buffer unless its length matches exactly.
 * packFrame and viewFrame share layoutFor, so they agree on line and plane sizes; frame and audio
 * buffers come from the byte pool, images from a fresh vector.
 */
#include "buffers.h"

#include <cstring>
#include <limits>

#include "byte_pool.h"
#include "ffmpeg_ptr.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace fw::video {

namespace {

// Frames keep their planes 64-byte aligned from the start of the array, so the scalers and
// encoders that read them get the alignment their fast paths want.
constexpr std::uint32_t kFrameHeaderBytes = (sizeof(FrameHeader) + 63) / 64 * 64;
// Bounds shared by packing and viewing. A header outside them is rejected before any size is
// computed from it, which keeps products such as width * height * 3 small.
constexpr int kMaxDimension = 16384;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;

// Every validation failure comes through here, so callers always get kErrorBadBuffer with the
// reason appended to a fixed sentence.
[[noreturn]] void badBuffer(const std::string& what) {
    throw VideoError(kErrorBadBuffer,
                     "The buffer is not a frame, audio block or image of the "
                     "video component: " +
                         what + ".");
}

// The layout a frame of this size and pixel format has: line lengths without padding and the
// bytes of each plane (the palette counts as a plane of its own).
struct PlaneLayout {
    // One more than the index of the last non-empty plane.
    int planeCount = 0;
    int linesize[4] = {};
    std::int64_t planeBytes[4] = {};
    std::int64_t totalBytes = 0;
};

// Refuses out-of-range sizes and hardware or bitstream formats, then lets libavutil compute
// unpadded line sizes from the width and plane sizes from the height. Example: yuv420p at 640x480
// gives line sizes 640, 320, 320, planes of 307200, 76800 and 76800 bytes, a total of 460800 and
// planeCount 3.
bool layoutFor(int width, int height, int pixelFormat, PlaneLayout& layout) {
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension) return false;
    const auto format = static_cast<AVPixelFormat>(pixelFormat);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (!desc || (desc->flags & AV_PIX_FMT_FLAG_HWACCEL) ||
        (desc->flags & AV_PIX_FMT_FLAG_BITSTREAM))
        return false;
    if (av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            nullptr) < 0)
        return false;
    if (av_image_fill_linesizes(layout.linesize, format, width) < 0) return false;
    // av_image_fill_plane_sizes takes ptrdiff_t line sizes, so the int line sizes are widened
    // first.
    ptrdiff_t lines[4] = {};
    for (int i = 0; i < 4; ++i) lines[i] = layout.linesize[i];
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, height, lines) < 0) return false;
    layout.planeCount = 0;
    layout.totalBytes = 0;
    for (int i = 0; i < 4; ++i) {
        layout.planeBytes[i] = static_cast<std::int64_t>(sizes[i]);
        if (sizes[i] > 0) layout.planeCount = i + 1;
        layout.totalBytes += layout.planeBytes[i];
    }
    // The total must fit in int32 because the header stores each plane's bytes in an int32 field.
    return layout.planeCount >= 1 && layout.totalBytes <= std::numeric_limits<std::int32_t>::max();
}

// The length is checked before the memcpy, so a short buffer is never read past its end. Copying
// also avoids reading the struct through a possibly unaligned pointer.
template <typename Header>
Header readHeader(const Bytes& buffer, std::uint32_t magic, const char* kind) {
    Header header{};
    if (buffer.size() < sizeof(Header)) badBuffer(std::string("too short for a ") + kind);
    std::memcpy(&header, buffer.data(), sizeof(Header));
    if (header.magic != magic) badBuffer(std::string("it does not start like a ") + kind);
    return header;
}

}  // namespace

Bytes packFrame(const AVFrame& frame, std::int64_t positionMs, std::int32_t frameNumber) {
    PlaneLayout layout;
    if (!layoutFor(frame.width, frame.height, frame.format, layout))
        throw VideoError(kErrorGeneric, "The decoder gave a picture that cannot be stored (" +
                                            std::to_string(frame.width) + "x" +
                                            std::to_string(frame.height) + ").");
    // Every byte is written below: the header, then each plane row by row without padding.
    Bytes out = takeBuffer(kFrameHeaderBytes + static_cast<size_t>(layout.totalBytes));
    // takeBuffer leaves bytes undefined, so the padding between the struct and the 64-byte-rounded
    // header area is zeroed here; the payload is fully written by the copy below.
    std::memset(out.data(), 0, kFrameHeaderBytes);
    FrameHeader header{};
    header.magic = kFrameMagic;
    header.headerSize = kFrameHeaderBytes;
    header.width = frame.width;
    header.height = frame.height;
    header.pixelFormat = frame.format;
    header.colorRange = frame.color_range;
    header.colorSpace = frame.colorspace;
    header.planeCount = layout.planeCount;
    std::uint8_t* dst[4] = {};
    std::uint8_t* cursor = out.data() + kFrameHeaderBytes;
    for (int i = 0; i < 4; ++i) {
        header.linesize[i] = layout.linesize[i];
        header.planeBytes[i] = static_cast<std::int32_t>(layout.planeBytes[i]);
        // Empty planes keep a null destination, so av_image_copy writes only the planes the format
        // has.
        if (layout.planeBytes[i] > 0) dst[i] = cursor;
        cursor += layout.planeBytes[i];
    }
    header.positionMs = positionMs;
    header.frameNumber = frameNumber;
    // A missing or non-positive aspect numerator is stored as 0/1, the header's "unknown".
    header.sarNum = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio.num : 0;
    header.sarDen = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio.den : 1;
    std::memcpy(out.data(), &header, sizeof header);
    // Copies width-sized rows from the frame's padded line sizes into the unpadded layout computed
    // above.
    av_image_copy(dst, layout.linesize, const_cast<const std::uint8_t**>(frame.data),
                  frame.linesize, static_cast<AVPixelFormat>(frame.format), frame.width,
                  frame.height);
    return out;
}

// Every stored line and plane size must equal what layoutFor computes again. The data pointers
// then stay inside the buffer whatever the header claims.
FrameView viewFrame(const Bytes& frame) {
    FrameView view{};
    view.header = readHeader<FrameHeader>(frame, kFrameMagic, "video frame");
    const FrameHeader& h = view.header;
    if (h.headerSize != kFrameHeaderBytes) badBuffer("the frame header has a foreign size");
    PlaneLayout layout;
    if (!layoutFor(h.width, h.height, h.pixelFormat, layout))
        badBuffer("the frame's size or pixel format is not valid");
    if (h.planeCount != layout.planeCount) badBuffer("the frame's plane count does not match");
    for (int i = 0; i < 4; ++i) {
        if (h.linesize[i] != layout.linesize[i] || h.planeBytes[i] != layout.planeBytes[i])
            badBuffer("the frame's plane sizes do not match its picture size");
    }
    // Both sides are widened to 64 bits so the comparison cannot wrap.
    if (static_cast<std::uint64_t>(frame.size()) !=
        static_cast<std::uint64_t>(kFrameHeaderBytes) +
            static_cast<std::uint64_t>(layout.totalBytes))
        badBuffer("the frame's length does not match its header");
    const std::uint8_t* cursor = frame.data() + kFrameHeaderBytes;
    for (int i = 0; i < 4; ++i) {
        view.data[i] = layout.planeBytes[i] > 0 ? cursor : nullptr;
        view.linesize[i] = layout.linesize[i];
        cursor += layout.planeBytes[i];
    }
    return view;
}

// The payload must be whole sample frames of 2 bytes per channel: stereo needs a multiple of 4, so
// 4410 bytes throws. An empty payload is allowed with a null pcm.
Bytes packAudio(const std::uint8_t* pcm, int payloadBytes, int sampleRate, int channels,
                std::int64_t positionMs) {
    if (channels < 1 || channels > kMaxChannels || sampleRate < 1 || sampleRate > kMaxSampleRate ||
        payloadBytes < 0 || payloadBytes % (2 * channels) != 0 || (payloadBytes > 0 && !pcm))
        throw VideoError(kErrorGeneric, "An audio block with " + std::to_string(payloadBytes) +
                                            " bytes cannot be made for " +
                                            std::to_string(channels) + " channels at " +
                                            std::to_string(sampleRate) + " Hz.");
    Bytes out = takeBuffer(sizeof(AudioHeader) + static_cast<size_t>(payloadBytes));
    AudioHeader header{};
    header.magic = kAudioMagic;
    header.headerSize = sizeof(AudioHeader);
    header.sampleRate = sampleRate;
    header.channels = channels;
    header.positionMs = positionMs;
    header.payloadBytes = payloadBytes;
    std::memcpy(out.data(), &header, sizeof header);
    if (payloadBytes > 0) std::memcpy(out.data() + sizeof header, pcm, payloadBytes);
    return out;
}

AudioView viewAudio(const Bytes& block) {
    AudioView view{};
    view.header = readHeader<AudioHeader>(block, kAudioMagic, "audio block");
    const AudioHeader& h = view.header;
    if (h.headerSize != sizeof(AudioHeader)) badBuffer("the audio header has a foreign size");
    if (h.channels < 1 || h.channels > kMaxChannels || h.sampleRate < 1 ||
        h.sampleRate > kMaxSampleRate)
        badBuffer("the audio block's rate or channel count is not valid");
    // The same rules as packAudio. For example, 17640 stereo bytes give 17640 / 4 = 4410 sample
    // frames below.
    if (h.payloadBytes < 0 || h.payloadBytes % (2 * h.channels) != 0)
        badBuffer("the audio block does not hold whole sample frames");
    if (block.size() != sizeof(AudioHeader) + static_cast<std::uint64_t>(h.payloadBytes))
        badBuffer("the audio block's length does not match its header");
    // The samples start right after the header, so their alignment follows the buffer's and the
    // header's size.
    view.samples = reinterpret_cast<const std::int16_t*>(block.data() + sizeof(AudioHeader));
    view.sampleFrames = h.payloadBytes / (2 * h.channels);
    return view;
}

// Unlike takeBuffer, a value-initialised vector is used here, so the pixels start zeroed.
Bytes makeImage(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        throw VideoError(kErrorGeneric, "An image of " + std::to_string(width) + "x" +
                                            std::to_string(height) + " pixels cannot be made.");
    Bytes out(sizeof(ImageHeader) + static_cast<size_t>(width) * height * 3);
    // Fields in declaration order: magic, header size, width, height.
    ImageHeader header{kImageMagic, sizeof(ImageHeader), width, height};
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

ImageView viewImage(const Bytes& image) {
    ImageView view{};
    view.header = readHeader<ImageHeader>(image, kImageMagic, "image");
    const ImageHeader& h = view.header;
    if (h.headerSize != sizeof(ImageHeader)) badBuffer("the image header has a foreign size");
    if (h.width < 1 || h.height < 1 || h.width > kMaxDimension || h.height > kMaxDimension)
        badBuffer("the image's size is not valid");
    if (image.size() != sizeof(ImageHeader) + static_cast<std::uint64_t>(h.width) * h.height * 3)
        badBuffer("the image's length does not match its header");
    view.rgb = image.data() + sizeof(ImageHeader);
    return view;
}

// The image is validated first, so a foreign buffer throws kErrorBadBuffer instead of giving a
// writable pointer into it.
std::uint8_t* imagePixels(Bytes& image) {
    viewImage(image);
    return image.data() + sizeof(ImageHeader);
}

}  // namespace fw::video
