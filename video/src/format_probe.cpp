#include "format_probe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace fw::video {

namespace {

using Head = std::vector<std::uint8_t>;

// How far into a file an MPEG stream's first pack, system or sequence header is looked for: a
// file cut out of a longer recording, or with junk before its first pack, still starts with one
// well inside this.
constexpr size_t kMpegScanBytes = 64 * 1024;
// How much of the file the demuxers' own probe sees when the header scan finds nothing: as much
// as the library looks at before it decides what a file is when it opens it.
constexpr size_t kDemuxerProbeBytes = 1 << 20;

constexpr std::array<std::uint8_t, 16> kAsfHeaderGuid = {
    0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

Head readHead(const std::string& path, size_t count) {
    Head bytes(count);
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool hasAt(const Head& b, size_t offset, const char* text) {
    const size_t length = std::strlen(text);
    return b.size() >= offset + length && std::memcmp(b.data() + offset, text, length) == 0;
}

bool aviHead(const Head& b) {
    return hasAt(b, 0, "RIFF") && (hasAt(b, 8, "AVI ") || hasAt(b, 8, "AVIX"));
}

bool asfHead(const Head& b) {
    return b.size() >= kAsfHeaderGuid.size() &&
           std::equal(kAsfHeaderGuid.begin(), kAsfHeaderGuid.end(), b.begin());
}

// Containers that carry MPEG video inside their own structure: the sequence headers of an AVI or
// ASF file with MPEG-1 video (or of an MP4 or Matroska file) are that container's payload, so
// the file is not an MPEG stream. A RIFF CDXA file (a video CD track) is not among them: it
// wraps a whole MPEG system stream.
bool otherContainerHead(const Head& b) {
    static constexpr std::array<std::uint8_t, 4> kEbml = {0x1A, 0x45, 0xDF, 0xA3};  // Matroska
    return aviHead(b) || asfHead(b) || hasAt(b, 4, "ftyp") ||
           (b.size() >= kEbml.size() && std::equal(kEbml.begin(), kEbml.end(), b.begin()));
}

// The fields after a start code must be those of an MPEG-1/2 header, not bytes that merely look
// like its code: an MPEG-4 video stream's group-of-pictures header has the sequence header's code
// (00 00 01 B3), and any payload may hold 00 00 01 BA by chance.
bool packHeader(const std::uint8_t* p, size_t left) {
    if (left >= 8 && (p[0] & 0xF1) == 0x21)  // MPEG-1: '0010', clock and rate between markers
        return (p[2] & 0x01) && (p[4] & 0x01) && (p[5] & 0x80) && (p[7] & 0x01);
    if (left >= 9 && (p[0] & 0xC4) == 0x44)  // MPEG-2: '01', clock, extension, rate, markers
        return (p[2] & 0x04) && (p[4] & 0x04) && (p[5] & 0x01) && (p[8] & 0x03) == 0x03;
    return false;
}

bool systemHeader(const std::uint8_t* p, size_t left) {
    if (left < 7) return false;
    const int length = p[0] << 8 | p[1];  // six fixed bytes, then three per stream
    return length >= 6 && (length - 6) % 3 == 0 && (p[2] & 0x80) && (p[4] & 0x01) && (p[6] & 0x20);
}

bool sequenceHeader(const std::uint8_t* p, size_t left) {
    if (left < 7) return false;
    const int width = p[0] << 4 | p[1] >> 4;
    const int height = (p[1] & 0x0F) << 8 | p[2];
    const int aspect = p[3] >> 4;
    const int frameRate = p[3] & 0x0F;
    return width > 0 && height > 0 && aspect >= 1 && aspect <= 14 && frameRate >= 1 &&
           frameRate <= 8 && (p[6] & 0x20);  // the marker bit after the bit rate
}

bool mpegHeaderAnywhere(const Head& b) {
    for (size_t i = 0; i + 4 <= b.size(); ++i) {
        if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1) continue;
        const std::uint8_t* fields = b.data() + i + 4;
        const size_t left = b.size() - i - 4;
        switch (b[i + 3]) {
            case 0xBA:
                if (packHeader(fields, left)) return true;
                break;
            case 0xBB:
                if (systemHeader(fields, left)) return true;
                break;
            case 0xB3:
                if (sequenceHeader(fields, left)) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// Transport streams: a sync byte every 188 (or 192 with a time code) bytes, from wherever the
// first whole packet starts (a stream cut out of a longer one starts mid-packet).
bool looksLikeTransport(const Head& b) {
    for (size_t packet : {size_t{188}, size_t{192}}) {
        for (size_t start = 0; start < packet; ++start) {
            int synced = 0;
            for (size_t i = start; i < b.size() && b[i] == 0x47 && synced < 5; i += packet) {
                ++synced;
            }
            if (synced >= 5) return true;
        }
    }
    return false;
}

// The library's demuxers judge the head of the file, its name left out so that an ".mpg"
// extension alone decides nothing. They find an MPEG stream whose first pack lies past the scan
// window (a damaged download, a capture with a long run of junk or zeros in front), which the
// library opens all the same; a file it reads as MPEG must not be refused by the MPEG test.
bool demuxersSayMpeg(const std::string& path) {
    Head b = readHead(path, kDemuxerProbeBytes);
    if (b.empty() || otherContainerHead(b)) return false;
    const int size = static_cast<int>(b.size());
    b.resize(b.size() + AVPROBE_PADDING_SIZE, 0);  // the probes read past the end
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = b.data();
    probe.buf_size = size;
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    if (format == nullptr || score <= AVPROBE_SCORE_RETRY) return false;
    const std::string name = format->name;
    return name == "mpeg" || name == "mpegts" || name == "mpegvideo";
}

}  // namespace

bool looksLikeAvi(const std::string& path) {
    return aviHead(readHead(path, 12));
}

bool looksLikeMpeg(const std::string& path) {
    const Head b = readHead(path, kMpegScanBytes);
    if (otherContainerHead(b)) return false;
    return looksLikeTransport(b) || mpegHeaderAnywhere(b) || demuxersSayMpeg(path);
}

bool looksLikeAsf(const std::string& path) {
    return asfHead(readHead(path, kAsfHeaderGuid.size()));
}

}  // namespace fw::video
