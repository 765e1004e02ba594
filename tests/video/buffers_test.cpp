/*
 * Tests the buffer helpers of fw::video: packing PCM into audio blocks, making RGB images, and the
 * view functions that read a header back out of a byte buffer. Each view checks the header against
 * the buffer's real length and contents, and throws VideoError with kErrorBadBuffer when they
 * disagree. Every kind of buffer gets one well-made case that must be accepted, then a list of
 * hand-built foreign buffers that must all be rejected.
 */
#include "buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace fw::video {
namespace {

template <typename Header>
Bytes withHeader(const Header& header, size_t payload) {
    // Zero-fills everything after the header, so the payload is exactly `payload` bytes whatever
    // the header claims; this lets a test pair a lying header with a known length.
    Bytes bytes(sizeof(Header) + payload, 0);
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// Passes only when `use` throws VideoError numbered kErrorBadBuffer. If nothing is thrown, a
// failure is recorded and the next buffer is still tried; any other exception type escapes and
// fails the test.
void expectBadBuffer(const std::function<void()>& use) {
    try {
        use();
        ADD_FAILURE() << "a foreign buffer was accepted";
    } catch (const VideoError& error) {
        EXPECT_EQ(error.number(), kErrorBadBuffer);
    }
}

TEST(AudioBuffer, KeepsSamplesRateChannelsAndPosition) {
    const std::int16_t pcm[] = {1, -2, 300, -32768, 32767, 0};
    const Bytes block =
        packAudio(reinterpret_cast<const std::uint8_t*>(pcm), sizeof pcm, 22050, 2, 1234);
    const AudioView view = viewAudio(block);
    EXPECT_EQ(view.header.sampleRate, 22050);
    EXPECT_EQ(view.header.channels, 2);
    EXPECT_EQ(view.header.positionMs, 1234);
    // Six int16 samples over 2 channels: 12 bytes / (2 bytes × 2 channels) = 3 sample frames.
    EXPECT_EQ(view.sampleFrames, 3);
    std::int16_t back[6];
    std::memcpy(back, view.samples, sizeof back);
    EXPECT_EQ(0, std::memcmp(back, pcm, sizeof pcm));
}

TEST(AudioBuffer, RejectsPartialSampleFrames) {
    const std::uint8_t pcm[6] = {};
    EXPECT_THROW(packAudio(pcm, 6, 44100, 2, 0), VideoError);  // 1.5 stereo frames
}

TEST(AudioBuffer, RejectsForeignBlocks) {
    const std::uint8_t pcm[8] = {};
    const Bytes good = packAudio(pcm, 8, 44100, 2, 0);
    AudioHeader header{};
    std::memcpy(&header, good.data(), sizeof header);

    // Each case breaks one rule: the buffer is shorter or longer than header plus payload, 1 << 30
    // bytes are claimed but 8 are present, 6 bytes over 2 channels is 1.5 frames, there are zero
    // channels, or the header size is foreign.
    Bytes truncated(good.begin(), good.end() - 2);
    Bytes longer = good;
    longer.push_back(0);
    AudioHeader lyingPayload = header;
    lyingPayload.payloadBytes = 1 << 30;
    AudioHeader oddPayload = header;
    oddPayload.payloadBytes = 6;
    AudioHeader noChannels = header;
    noChannels.channels = 0;
    AudioHeader foreignSize = header;
    foreignSize.headerSize = 16;

    const std::vector<Bytes> foreign = {
        {},
        Bytes(3, 0x46),
        truncated,
        longer,
        withHeader(lyingPayload, 8),
        withHeader(oddPayload, 6),
        withHeader(noChannels, 8),
        withHeader(foreignSize, 8),
    };
    for (const Bytes& block : foreign) expectBadBuffer([&] { viewAudio(block); });
}

TEST(ImageBuffer, MakesZeroedRgbRowsAndValidates) {
    Bytes image = makeImage(5, 3);
    const ImageView view = viewImage(image);
    EXPECT_EQ(view.header.width, 5);
    EXPECT_EQ(view.header.height, 3);
    std::uint8_t* pixels = imagePixels(image);
    // 5 × 3 pixels at 3 bytes per RGB pixel is 45 bytes, and all of them must start at zero.
    for (int i = 0; i < 5 * 3 * 3; ++i) EXPECT_EQ(pixels[i], 0);
    pixels[5 * 3 * 3 - 1] = 7;  // the last byte belongs to the image
    EXPECT_EQ(viewImage(image).rgb[5 * 3 * 3 - 1], 7);

    Bytes cut(image.begin(), image.end() - 1);
    // Claims 100000 × 100000 pixels while only 45 payload bytes follow; Bytes(16, 0) has a zeroed
    // header.
    ImageHeader lying{kImageMagic, sizeof(ImageHeader), 100000, 100000};
    for (const Bytes& foreign : {cut, withHeader(lying, 45), Bytes(16, 0)})
        expectBadBuffer([&] { viewImage(foreign); });
    EXPECT_THROW(makeImage(0, 10), VideoError);
}

// Frames come from decoders only; here the checks of viewFrame meet buffers that did not.
TEST(FrameBuffer, RejectsForeignBuffers) {
    std::mt19937 random(7);
    Bytes noise(5000);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());

    FrameHeader header{};
    header.magic = kFrameMagic;
    header.headerSize = 128;
    header.width = 4;
    header.height = 2;
    header.pixelFormat = 0;  // yuv420p: planes of 4x2, 2x1, 2x1
    header.planeCount = 3;
    header.linesize[0] = 4;
    header.linesize[1] = header.linesize[2] = 2;
    header.planeBytes[0] = 8;
    header.planeBytes[1] = header.planeBytes[2] = 2;
    // Like withHeader, except the header area is always 128 bytes, the value the good header's
    // headerSize carries.
    auto frame = [](const FrameHeader& h, size_t payload) {
        Bytes bytes(128 + payload, 0);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // The payload is 8 + 2 + 2 = 12, the sum of the three plane sizes.
    const Bytes good = frame(header, 12);
    const FrameView view = viewFrame(good);  // the well-made twin is accepted
    EXPECT_EQ(view.data[0], good.data() + 128);
    // Plane 2 starts after plane 0's 8 bytes and plane 1's 2 bytes, at offset 10.
    EXPECT_EQ(view.data[2], good.data() + 128 + 10);

    FrameHeader bigPicture = header;
    bigPicture.width = 4000;
    FrameHeader lyingLines = header;
    lyingLines.linesize[0] = 400;
    lyingLines.planeBytes[0] = 800;
    FrameHeader unknownFormat = header;
    unknownFormat.pixelFormat = 100000;
    FrameHeader negative = header;
    negative.height = -2;
    FrameHeader missingPlane = header;
    missingPlane.planeCount = 2;
    FrameHeader foreignSize = header;
    foreignSize.headerSize = 64;

    // The second lyingLines buffer has 12 + 792 = 804 = 800 + 2 + 2 payload bytes, so its length
    // matches the claimed plane sizes and must still be rejected.
    const std::vector<Bytes> foreign = {
        {},
        noise,
        Bytes(good.begin(), good.end() - 1),
        frame(header, 13),
        frame(bigPicture, 12),
        frame(lyingLines, 12),
        frame(lyingLines, 12 + 792),
        frame(unknownFormat, 12),
        frame(negative, 12),
        frame(missingPlane, 12),
        frame(foreignSize, 12),
    };
    for (const Bytes& buffer : foreign) expectBadBuffer([&] { viewFrame(buffer); });
}

}  // namespace
}  // namespace fw::video
