#include "metafile_writer.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace fw::video {

namespace {

constexpr int kDpi = 96;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kDibRgbColors = 0;
constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMeter = 3780;  // 96 dots per inch

// EMF record types.
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrStretchDIBits = 81;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// WMF record functions.
constexpr std::uint16_t kMetaEof = 0x0000;
constexpr std::uint16_t kMetaSetWindowOrg = 0x020B;
constexpr std::uint16_t kMetaSetWindowExt = 0x020C;
constexpr std::uint16_t kMetaStretchDib = 0x0F43;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Appends little-endian fields whatever the host's byte order.
class LittleEndian {
  public:
    explicit LittleEndian(Bytes& out) : out_(out) {}
    void u16(std::uint32_t v) {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }

  private:
    Bytes& out_;
};

std::uint32_t dibStride(int width) {
    return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
}

// BITMAPINFOHEADER followed by the rows bottom first, each padded to four bytes.
void appendDib(Bytes& out, const std::uint8_t* bgr, int width, int height, int stride) {
    const std::uint32_t rowBytes = dibStride(width);
    LittleEndian le(out);
    le.u32(kBitmapInfoHeaderSize);
    le.i32(width);
    le.i32(height);
    le.u16(1);   // planes
    le.u16(24);  // bits per pixel
    le.u32(0);   // BI_RGB
    le.u32(rowBytes * static_cast<std::uint32_t>(height));
    le.i32(kPixelsPerMeter);
    le.i32(kPixelsPerMeter);
    le.u32(0);  // colours used
    le.u32(0);  // colours important
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + start + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    bgr + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width) * 3);
    }
}

void checkSize(int width, int height, std::uint64_t limit, const char* format) {
    const std::uint64_t bits = std::uint64_t{dibStride(width)} * static_cast<std::uint64_t>(height);
    if (width <= 0 || height <= 0 || bits + 4096 > limit)
        throw VideoError(kErrorImage,
                         std::string("The picture is too large for a ") + format + " file");
}

}  // namespace

Bytes writeEmf(const std::uint8_t* bgr, int width, int height, int stride) {
    checkSize(width, height, std::numeric_limits<std::uint32_t>::max(), "EMF");
    const std::uint32_t bitsSize = dibStride(width) * static_cast<std::uint32_t>(height);
    constexpr std::uint32_t kHeaderSize = 108;
    constexpr std::uint32_t kStretchFixed = 80;
    constexpr std::uint32_t kEofSize = 20;
    const std::uint32_t stretchSize = kStretchFixed + kBitmapInfoHeaderSize + bitsSize;
    const std::uint32_t fileSize = kHeaderSize + stretchSize + kEofSize;

    // The reference device is 96 dots per inch: 960 pixels measure 254 mm.
    constexpr std::int32_t kDevicePixels = 960;
    constexpr std::int32_t kDeviceMillimeters = 254;
    const std::int32_t frameRight = static_cast<std::int32_t>(std::int64_t{width} * 2540 / kDpi);
    const std::int32_t frameBottom = static_cast<std::int32_t>(std::int64_t{height} * 2540 / kDpi);

    Bytes out;
    out.reserve(fileSize);
    LittleEndian le(out);
    // EMR_HEADER with both extensions (pixel format and micrometre size).
    le.u32(kEmrHeader);
    le.u32(kHeaderSize);
    le.i32(0);  // bounds in device units, inclusive
    le.i32(0);
    le.i32(width - 1);
    le.i32(height - 1);
    le.i32(0);  // frame in hundredths of a millimetre
    le.i32(0);
    le.i32(frameRight);
    le.i32(frameBottom);
    le.u32(kEmfSignature);
    le.u32(0x00010000);  // version
    le.u32(fileSize);
    le.u32(3);  // records
    le.u16(1);  // handles: the reserved index zero
    le.u16(0);
    le.u32(0);  // description length
    le.u32(0);  // description offset
    le.u32(0);  // palette entries
    le.i32(kDevicePixels);
    le.i32(kDevicePixels);
    le.i32(kDeviceMillimeters);
    le.i32(kDeviceMillimeters);
    le.u32(0);  // pixel format size
    le.u32(0);  // pixel format offset
    le.u32(0);  // no OpenGL records
    le.i32(kDeviceMillimeters * 1000);
    le.i32(kDeviceMillimeters * 1000);

    // EMR_STRETCHDIBITS: the whole bitmap onto the whole frame.
    le.u32(kEmrStretchDIBits);
    le.u32(stretchSize);
    le.i32(0);
    le.i32(0);
    le.i32(width - 1);
    le.i32(height - 1);
    le.i32(0);  // destination x, y
    le.i32(0);
    le.i32(0);  // source x, y
    le.i32(0);
    le.i32(width);  // source size
    le.i32(height);
    le.u32(kStretchFixed);  // bitmap info offset and size
    le.u32(kBitmapInfoHeaderSize);
    le.u32(kStretchFixed + kBitmapInfoHeaderSize);  // bits offset and size
    le.u32(bitsSize);
    le.u32(kDibRgbColors);
    le.u32(kSrcCopy);
    le.i32(width);  // destination size
    le.i32(height);
    appendDib(out, bgr, width, height, stride);

    // EMR_EOF without a palette.
    le.u32(kEmrEof);
    le.u32(kEofSize);
    le.u32(0);   // palette entries
    le.u32(16);  // palette offset: where it would start
    le.u32(kEofSize);
    return out;
}

Bytes writeWmf(const std::uint8_t* bgr, int width, int height, int stride) {
    // Coordinates are 16-bit and record sizes count 16-bit words in 32 bits.
    if (width > std::numeric_limits<std::int16_t>::max() ||
        height > std::numeric_limits<std::int16_t>::max())
        throw VideoError(kErrorImage, "The picture is too large for a WMF file");
    checkSize(width, height, std::uint64_t{std::numeric_limits<std::uint32_t>::max()}, "WMF");
    const std::uint32_t bitsSize = dibStride(width) * static_cast<std::uint32_t>(height);
    constexpr std::uint32_t kStretchFixedWords = 14;
    const std::uint32_t stretchWords = kStretchFixedWords + (kBitmapInfoHeaderSize + bitsSize) / 2;
    constexpr std::uint32_t kHeaderWords = 9;
    constexpr std::uint32_t kWindowRecordWords = 5;
    constexpr std::uint32_t kEofWords = 3;
    const std::uint32_t totalWords =
        kHeaderWords + 2 * kWindowRecordWords + stretchWords + kEofWords;

    Bytes out;
    out.reserve(22 + std::size_t{totalWords} * 2);
    LittleEndian le(out);
    // Placeable header: bounding box in logical units, 96 of them per inch, and a checksum
    // over its first ten words.
    le.u32(kPlaceableKey);
    le.u16(0);  // handle
    le.i16(0);
    le.i16(0);
    le.i16(width);
    le.i16(height);
    le.u16(kDpi);
    le.u32(0);  // reserved
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(out[2 * i] | (out[2 * i + 1] << 8));
    le.u16(checksum);

    // META_HEADER of a memory metafile, version 3.
    le.u16(1);
    le.u16(kHeaderWords);
    le.u16(0x0300);
    le.u32(totalWords);
    le.u16(0);  // objects
    le.u32(stretchWords);
    le.u16(0);  // unused

    le.u32(kWindowRecordWords);
    le.u16(kMetaSetWindowOrg);
    le.i16(0);  // y, x
    le.i16(0);
    le.u32(kWindowRecordWords);
    le.u16(kMetaSetWindowExt);
    le.i16(height);
    le.i16(width);

    // META_STRETCHDIB: the whole bitmap onto the whole window.
    le.u32(stretchWords);
    le.u16(kMetaStretchDib);
    le.u32(kSrcCopy);
    le.u16(kDibRgbColors);
    le.i16(height);  // source height, width, y, x
    le.i16(width);
    le.i16(0);
    le.i16(0);
    le.i16(height);  // destination height, width, y, x
    le.i16(width);
    le.i16(0);
    le.i16(0);
    appendDib(out, bgr, width, height, stride);

    le.u32(kEofWords);
    le.u16(kMetaEof);
    return out;
}

}  // namespace fw::video
