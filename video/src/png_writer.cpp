/*
 * Builds a complete PNG file in memory from packed 8-bit RGB rows. The rows are first copied, each
 * with a leading filter byte, into State::raw. Then the signature and the IHDR, pHYs, IDAT and
 * IEND chunks are appended to State::file. openChunk writes a zero length and the type; closeChunk
 * patches the real length in place and appends a zlib CRC-32. libdeflate writes the zlib stream
 * straight into the file buffer. Both buffers and the compressor live in State across calls, so
 * each encode overwrites the bytes the previous one returned.
 */
#include "png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>

#include "video/video_error.h"

namespace fw::video {
namespace {

constexpr int kCompressionLevel = 6;  // the usual default of deflate

// Big-endian, as PNG stores integers: 0x01020304 becomes the bytes 01 02 03 04.
void put32(Bytes& out, std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk whose data is already in `out` from `typeAt + 4` on: its length before the type, its
// checksum after the data.
void closeChunk(Bytes& out, std::size_t lengthAt) {
    // For IHDR, lengthAt is 8, so the type is at 12 and the data starts at 16. After 13 data bytes
    // the size is 29, and the length is 29 - 12 - 4 = 13.
    const std::size_t typeAt = lengthAt + 4;
    const auto length = static_cast<std::uint32_t>(out.size() - typeAt - 4);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    // The CRC covers the type and the data but not the length, and it must be taken before it is
    // appended.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    put32(out, static_cast<std::uint32_t>(crc));
}

// Returns where the length placeholder sits, for closeChunk to patch.
std::size_t openChunk(Bytes& out, const char type[4]) {
    const std::size_t lengthAt = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return lengthAt;
}

struct CompressorRelease {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

struct PngWriter::State {
    // Null when the allocation fails; encode checks for this before using it.
    std::unique_ptr<libdeflate_compressor, CompressorRelease> compressor{
        libdeflate_alloc_compressor(kCompressionLevel)};
    Bytes raw;
    Bytes file;
};

PngWriter::PngWriter() : state_(std::make_unique<State>()) {}
PngWriter::~PngWriter() = default;

const Bytes& PngWriter::encode(const std::uint8_t* rgb, int width, int height, int linesize) {
    State& s = *state_;
    if (width < 1 || height < 1 || !rgb)
        throw VideoError(kErrorImage, "An empty picture cannot be saved as PNG");
    if (!s.compressor) throw VideoError(kErrorImage, "Out of memory preparing the PNG compressor");
    // Each row starts with its filter byte: 0, none.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3 + 1;
    s.raw.resize(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = s.raw.data() + rowBytes * static_cast<std::size_t>(y);
        row[0] = 0;
        // Only width * 3 bytes are taken from each source row, so any padding up to `linesize` is
        // skipped.
        std::memcpy(row + 1, rgb + static_cast<std::ptrdiff_t>(y) * linesize, rowBytes - 1);
    }

    Bytes& file = s.file;
    file.clear();
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.insert(file.end(), kSignature, kSignature + 8);
    std::size_t chunk = openChunk(file, "IHDR");
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height));
    file.insert(file.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter set 0, no interlace
    closeChunk(file, chunk);
    // Square pixels, as the library's encoder states them.
    chunk = openChunk(file, "pHYs");
    // One pixel per unit both ways. The unit byte 0 means the unit is unknown, so only the aspect
    // ratio is stated.
    put32(file, 1);
    put32(file, 1);
    file.push_back(0);
    closeChunk(file, chunk);

    // The zlib stream, in one chunk, compressed straight into the file's buffer.
    chunk = openChunk(file, "IDAT");
    const std::size_t dataAt = file.size();
    // The worst-case output size, so the compressed stream always has room in the file buffer. A
    // result of 0 therefore means failure.
    const std::size_t bound = libdeflate_zlib_compress_bound(s.compressor.get(), s.raw.size());
    file.resize(dataAt + bound);
    const std::size_t made = libdeflate_zlib_compress(s.compressor.get(), s.raw.data(),
                                                      s.raw.size(), file.data() + dataAt, bound);
    if (made == 0) throw VideoError(kErrorImage, "The picture cannot be compressed");
    // The buffer is shrunk to the bytes actually written before closing, so the length and CRC
    // cover only the stream.
    file.resize(dataAt + made);
    closeChunk(file, chunk);
    // IEND has no data: its length is 0 and its CRC covers only the type.
    chunk = openChunk(file, "IEND");
    closeChunk(file, chunk);
    return file;
}

}  // namespace fw::video
