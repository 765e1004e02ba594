/*
 * Checks a bitmap file from the file's size and its first 54 bytes, the file header plus up to 40
 * bytes of information header. The tests run in order (length, signature, declared size, header
 * size, dimensions, colour depth, data offset, row data), and the first one that fails gives the
 * returned reason.
 */
#include "lang/bitmap_check.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fw::lang {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest information header
constexpr std::uint32_t kRgb = 0;              // uncompressed
constexpr std::uint32_t kBitFields = 3;        // uncompressed with colour masks

// Little-endian read: bytes {0x36, 0x00} with bytes = 2 give 0x0036 = 54.
std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

std::string BitmapProblem(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return "Cannot read picture: " + ec.message();
    std::ifstream in(path, std::ios::binary);
    // Zero-filled, so bytes a short read leaves unset stay zero.
    unsigned char h[kFileHeaderSize + 40] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const auto got = static_cast<std::uintmax_t>(in.gcount());
    if (got < kFileHeaderSize + kCoreHeaderSize) return "Invalid picture: file too short";
    if (h[0] != 'B' || h[1] != 'M') return "Invalid picture: not a bitmap";

    const std::uint32_t declaredSize = Le(h + 2, 4);
    const std::uint32_t dataOffset = Le(h + 10, 4);
    const std::uint32_t infoSize = Le(h + 14, 4);
    // A declared size larger than the file means missing bytes; a smaller one is accepted.
    if (declaredSize > fileSize) return "Invalid picture: file is truncated";
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
        infoSize != 108 && infoSize != 124) {
        return "Invalid picture: unknown header";
    }
    // Longer headers read fields up to byte 34, which needs all 54 bytes.
    if (infoSize > kCoreHeaderSize && got < kFileHeaderSize + 40) {
        return "Invalid picture: file too short";
    }

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
    if (infoSize == kCoreHeaderSize) {
        // The core header holds unsigned 16-bit sizes, so its height is never negative.
        width = Le(h + 18, 2);
        height = Le(h + 20, 2);
        bitCount = Le(h + 24, 2);
    } else {
        width = static_cast<std::int32_t>(Le(h + 18, 4));
        // A negative height means rows stored top-down, so only zero is rejected.
        height = static_cast<std::int32_t>(Le(h + 22, 4));
        bitCount = Le(h + 28, 2);
        compression = Le(h + 30, 4);
    }
    if (width <= 0 || height == 0) return "Invalid picture: empty size";
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32 && !(bitCount == 0 && compression != kRgb)) {
        return "Invalid picture: unknown colour depth";
    }
    if (dataOffset < kFileHeaderSize + infoSize || dataOffset > fileSize) {
        return "Invalid picture: pixel data outside the file";
    }
    if (compression == kRgb || compression == kBitFields) {
        // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 = 3 words = 12
        // bytes; height -10 then needs 120 bytes.
        const std::uint64_t rowBytes =
            ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
        const std::uint64_t need = rowBytes * static_cast<std::uint64_t>(std::llabs(height));
        // The subtraction never wraps, since the offset was checked against the file size above.
        if (need > fileSize - dataOffset) return "Invalid picture: file is truncated";
    }
    return {};
}

}  // namespace fw::lang
