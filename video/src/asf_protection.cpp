#include "asf_protection.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace fw::video {
namespace {

using Guid = std::array<std::uint8_t, 16>;

// GUIDs as ASF stores them: the first three fields little-endian.
constexpr Guid kHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kContentEncryption = {0xFB, 0xB3, 0x11, 0x22, 0x23, 0xBD, 0xD2, 0x11,
                                     0xB4, 0xB7, 0x00, 0xC0, 0x4F, 0xB2, 0x8A, 0x02};
constexpr Guid kExtendedContentEncryption = {0x14, 0xE6, 0x8A, 0x29, 0x22, 0x26, 0x17, 0x4C,
                                             0xB9, 0x35, 0xDA, 0xE0, 0x7E, 0xE9, 0x28, 0x9C};
constexpr Guid kAdvancedContentEncryption = {0x33, 0x85, 0x05, 0x43, 0x81, 0x69, 0xE6, 0x49,
                                             0x9B, 0x74, 0xAD, 0x12, 0xCB, 0x86, 0xD5, 0x8C};
constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kHeaderExtension = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                   0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

// A header larger than this is not read: real headers are a few kilobytes.
constexpr std::uint64_t kMaxHeaderBytes = 16 << 20;
constexpr std::uint16_t kEncryptedStream = 0x8000;

std::uint64_t le(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

bool is(const std::uint8_t* p, const Guid& guid) {
    return std::memcmp(p, guid.data(), guid.size()) == 0;
}

// Walks the objects in [at, end) of `bytes`; true when one of them tells of protection.
bool holdsProtection(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end) {
    while (at + 24 <= end) {
        const std::uint8_t* object = bytes.data() + at;
        const std::uint64_t size = le(object + 16, 8);
        if (size < 24 || size > end - at) return false;
        if (is(object, kContentEncryption) || is(object, kExtendedContentEncryption) ||
            is(object, kAdvancedContentEncryption))
            return true;
        // Stream type, error correction type, time offset and two lengths come before the flags.
        if (is(object, kStreamProperties) && size >= 24 + 50 &&
            (le(object + 24 + 48, 2) & kEncryptedStream))
            return true;
        // The header extension holds objects of its own after a reserved GUID, a reserved word
        // and its data's length.
        if (is(object, kHeaderExtension) && size >= 24 + 22 &&
            holdsProtection(bytes, at + 24 + 22, at + size))
            return true;
        at += size;
    }
    return false;
}

}  // namespace

bool asfIsProtected(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(30);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), 30) || !is(bytes.data(), kHeader))
        return false;
    const std::uint64_t headerSize = le(bytes.data() + 16, 8);
    if (headerSize < 30 || headerSize > kMaxHeaderBytes) return false;
    bytes.resize(headerSize);
    in.read(reinterpret_cast<char*>(bytes.data()) + 30,
            static_cast<std::streamsize>(headerSize - 30));
    bytes.resize(30 + static_cast<std::size_t>(in.gcount()));
    return holdsProtection(bytes, 30, bytes.size());
}

}  // namespace fw::video
