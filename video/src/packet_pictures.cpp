#include "packet_pictures.h"

#include <cstring>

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

// Reads bits most significant first; past the end it gives zeros and remembers that it ran out.
class BitReader {
  public:
    BitReader(const std::uint8_t* data, int size) : data_(data), bits_(size * 8) {}
    unsigned read(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            unsigned bit = 0;
            if (at_ < bits_) bit = (data_[at_ >> 3] >> (7 - (at_ & 7))) & 1;
            value = (value << 1) | bit;
            ++at_;
        }
        return value;
    }
    bool overrun() const { return at_ > bits_; }

  private:
    const std::uint8_t* data_;
    int bits_;
    int at_ = 0;
};

// Where the next start code prefix 00 00 01 begins at or after `from`, -1 without one. Looks for
// the 01 byte with memchr, as coded data seldom holds it: packets are scanned while a file opens.
int nextStartCode(const std::uint8_t* data, int size, int from) {
    for (int at = from + 2; at < size;) {
        const void* one = std::memchr(data + at, 1, static_cast<size_t>(size - at));
        if (!one) return -1;
        const int i = static_cast<int>(static_cast<const std::uint8_t*>(one) - data);
        if (data[i - 1] == 0 && data[i - 2] == 0) return i - 2;
        at = i + 1;
    }
    return -1;
}

// MPEG-1/2 video: the picture header's coding type (1 I, 2 P, 3 B).
PacketPictures mpegVideo(const std::uint8_t* data, int size) {
    PacketPictures out;
    for (int i = nextStartCode(data, size, 0); i >= 0 && i + 5 < size;
         i = nextStartCode(data, size, i + 3)) {
        if (data[i + 3] != 0) continue;
        const int type = (data[i + 5] >> 3) & 7;
        out.bFrame = type == 3;
        out.knowsIntra = true;
        out.intra = type == 1;
        break;
    }
    return out;
}

// MPEG-4 part 2: one VOP start code per picture, its first two bits the coding type (0 I, 1 P,
// 2 B, 3 S).
PacketPictures mpeg4Video(const std::uint8_t* data, int size) {
    PacketPictures out;
    out.pictures = 0;
    for (int i = nextStartCode(data, size, 0); i >= 0 && i + 4 < size;
         i = nextStartCode(data, size, i + 3)) {
        if ((data[i + 3] & 0xF0) == 0x20 && out.pictures == 0)  // a VOL header before the VOP
            out.vopTimeResolution = mpeg4TimeResolution(data + i, size - i);
        if (data[i + 3] != 0xB6) continue;
        const int type = data[i + 4] >> 6;
        if (out.pictures == 0) {
            out.bFrame = type == 2;
            out.knowsIntra = true;
            out.intra = type == 0;
            for (int k = 0; k < 8 && i + 4 + k < size; ++k)
                out.vopHeader[out.vopHeaderBytes++] = data[i + 4 + k];
        }
        ++out.pictures;
    }
    // Until the stream's time resolution is known, a packet this small is taken for a placeholder.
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

// MS Video 1: 4x4 blocks, bottom row first, each opened by two bytes; a frame decodes alone when
// no block is skipped (kept from the picture before).
PacketPictures msVideo1(const std::uint8_t* data, int size, int width, int height, bool paletted) {
    PacketPictures out;
    int blocks = (width / 4) * (height / 4);
    int at = 0;
    while (blocks > 0) {
        if (at + 2 > size) return out;  // cut short: say nothing
        const int b = data[at + 1];
        at += 2;
        if ((b & 0xFC) == 0x84) {  // skip code
            out.knowsIntra = true;
            out.intra = false;
            return out;
        }
        if (b < 0x80) {  // two colours, or eight in the 16-bit form when the first says so
            if (paletted) {
                at += 2;
            } else {
                if (at + 2 > size) return out;
                const bool eight = (data[at + 1] & 0x80) != 0;
                at += eight ? 16 : 4;
            }
        } else if (paletted && b >= 0x90) {  // eight colours
            at += 8;
        }
        --blocks;
    }
    out.knowsIntra = true;
    out.intra = true;
    return out;
}

}  // namespace

int mpeg4TimeResolution(const std::uint8_t* data, int size) {
    if (!data) return 0;
    for (int i = nextStartCode(data, size, 0); i >= 0 && i + 4 < size;
         i = nextStartCode(data, size, i + 3)) {
        if ((data[i + 3] & 0xF0) != 0x20) continue;
        BitReader bits(data + i + 4, size - i - 4);
        bits.read(1);  // random_accessible_vol
        bits.read(8);  // video_object_type_indication
        int verid = 1;
        if (bits.read(1)) {  // is_object_layer_identifier
            verid = static_cast<int>(bits.read(4));
            bits.read(3);
        }
        if (bits.read(4) == 15) bits.read(16);  // extended pixel aspect ratio
        if (bits.read(1)) {                     // vol_control_parameters
            bits.read(3);                       // chroma_format, low_delay
            if (bits.read(1)) bits.read(79);    // vbv_parameters
        }
        const unsigned shape = bits.read(2);
        if (shape == 3 && verid != 1) bits.read(4);
        bits.read(1);  // marker
        const int resolution = static_cast<int>(bits.read(16));
        return bits.overrun() ? 0 : resolution;
    }
    return 0;
}

bool mpeg4PictureCoded(const PacketPictures& pictures, int timeResolution) {
    if (timeResolution <= 0 || pictures.vopHeaderBytes == 0) return true;
    int incrementBits = 1;
    while ((1 << incrementBits) < timeResolution) ++incrementBits;
    BitReader bits(pictures.vopHeader, pictures.vopHeaderBytes);
    bits.read(2);  // vop_coding_type
    int seconds = 0;
    while (bits.read(1) && ++seconds < 60) {
    }              // modulo_time_base
    bits.read(1);  // marker
    bits.read(incrementBits);
    bits.read(1);  // marker
    const bool coded = bits.read(1) != 0;
    return bits.overrun() || coded;
}

PacketPictures inspectPacket(const AVCodecParameters& codec, const std::uint8_t* data, int size) {
    if (!data || size <= 0) return {};
    switch (codec.codec_id) {
        case AV_CODEC_ID_MPEG1VIDEO:
        case AV_CODEC_ID_MPEG2VIDEO:
            return mpegVideo(data, size);
        case AV_CODEC_ID_MPEG4:
            return mpeg4Video(data, size);
        case AV_CODEC_ID_CINEPAK:
            return cinepak(data, size);
        case AV_CODEC_ID_MSVIDEO1:
            return msVideo1(data, size, codec.width, codec.height,
                            codec.bits_per_coded_sample == 8);
        default:
            return {};
    }
}

}  // namespace fw::video
