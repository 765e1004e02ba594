#include "packet_pictures.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace fw::video {

namespace {

// FFmpeg's MPEG-4 decoder takes a packet this small for a placeholder ("N-VOP").
constexpr int kMaxPlaceholderBytes = 19;

int readBe16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// MPEG-1/2 video: the picture header's coding type (1 I, 2 P, 3 B).
PacketPictures mpegVideo(const std::uint8_t* data, int size) {
    PacketPictures out;
    for (int i = 0; i + 5 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0) {
            const int type = (data[i + 5] >> 3) & 7;
            out.bFrame = type == 3;
            out.knowsIntra = true;
            out.intra = type == 1;
            break;
        }
    }
    return out;
}

// MPEG-4 part 2: one VOP start code per picture, its first two bits the coding type (0 I, 1 P,
// 2 B, 3 S).
PacketPictures mpeg4Video(const std::uint8_t* data, int size) {
    PacketPictures out;
    out.pictures = 0;
    for (int i = 0; i + 4 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != 0xB6) continue;
        const int type = data[i + 4] >> 6;
        if (out.pictures == 0) {
            out.bFrame = type == 2;
            out.knowsIntra = true;
            out.intra = type == 0;
        }
        ++out.pictures;
        i += 4;
    }
    if (out.pictures == 1 && size <= kMaxPlaceholderBytes) {
        out.notCoded = true;
        out.pictures = 0;
        out.intra = false;
    }
    if (out.pictures == 0 && !out.notCoded) out.pictures = 1;  // headers only: leave it whole
    return out;
}

// Cinepak: a frame decodes alone when every strip is an intra strip (id 0x1000) and no strip
// holds inter-coded vectors (chunk 0x3100).
PacketPictures cinepak(const std::uint8_t* data, int size) {
    PacketPictures out;
    if (size < 10) return out;
    const int strips = readBe16(data + 8);
    int at = 10;
    bool intra = strips > 0;
    for (int s = 0; s < strips && intra; ++s) {
        if (at + 12 > size) return out;
        const int id = readBe16(data + at);
        const int stripSize = readBe16(data + at + 2);
        if (stripSize < 12) return out;
        if (id != 0x1000) intra = false;
        for (int c = at + 12; c + 4 <= at + stripSize && c + 4 <= size && intra;) {
            const int chunkSize = readBe16(data + c + 2);
            if (readBe16(data + c) == 0x3100) intra = false;
            if (chunkSize < 4) break;
            c += chunkSize;
        }
        at += stripSize;
    }
    out.knowsIntra = true;
    out.intra = intra;
    return out;
}

}  // namespace

PacketPictures inspectPacket(int codecId, const std::uint8_t* data, int size) {
    if (!data || size <= 0) return {};
    switch (codecId) {
        case AV_CODEC_ID_MPEG1VIDEO:
        case AV_CODEC_ID_MPEG2VIDEO:
            return mpegVideo(data, size);
        case AV_CODEC_ID_MPEG4:
            return mpeg4Video(data, size);
        case AV_CODEC_ID_CINEPAK:
            return cinepak(data, size);
        default:
            return {};
    }
}

}  // namespace fw::video
