#include "format_probe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace fw::video {

namespace {

std::vector<std::uint8_t> readHead(const std::string& path, size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool startCodeAt(const std::vector<std::uint8_t>& b, size_t i, std::uint8_t code) {
    return i + 3 < b.size() && b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == code;
}

// Transport streams: a sync byte every 188 (or 192 with a time code) bytes.
bool looksLikeTransport(const std::vector<std::uint8_t>& b) {
    for (size_t packet : {size_t{188}, size_t{192}}) {
        const size_t offset = packet == 192 ? 4 : 0;
        int synced = 0;
        for (size_t i = offset; i < b.size(); i += packet) {
            if (b[i] != 0x47) break;
            ++synced;
        }
        if (synced >= 5) return true;
    }
    return false;
}

}  // namespace

bool looksLikeAvi(const std::string& path) {
    const auto b = readHead(path, 12);
    return b.size() == 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           (std::memcmp(b.data() + 8, "AVI ", 4) == 0 || std::memcmp(b.data() + 8, "AVIX", 4) == 0);
}

bool looksLikeMpeg(const std::string& path) {
    const auto b = readHead(path, 4096);
    if (startCodeAt(b, 0, 0xBA) || startCodeAt(b, 0, 0xBB) || startCodeAt(b, 0, 0xB3)) return true;
    return looksLikeTransport(b);
}

bool looksLikeAsf(const std::string& path) {
    static constexpr std::array<std::uint8_t, 16> kHeaderGuid = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66,
                                                                 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                                                 0x00, 0x62, 0xCE, 0x6C};
    const auto b = readHead(path, kHeaderGuid.size());
    return b.size() == kHeaderGuid.size() &&
           std::equal(kHeaderGuid.begin(), kHeaderGuid.end(), b.begin());
}

}  // namespace fw::video
