/*
 * Builds and reads planar image buffers: a fixed PlanarImageHeader followed by each plane's rows,
 * copied at a line size padded to 32 bytes, with a paletted format's palette stored as a one-row
 * second plane. layoutOf works out, from a pixel format and size, the plane count, the unpadded
 * bytes per row and the rows of each plane. makePlanarImage uses it to size and fill a buffer.
 * viewPicture uses it to check a buffer's header against its length before pointing into it, and
 * pictureOfFrame uses it to check a frame's planes before viewing them in place. Packed RGB24
 * images are recognized by their own magic number and seen as one plane; every rejection raises
 * VideoError(kErrorBadBuffer).
 */
#include "image_buffer.h"

#include <cstring>
#include <optional>

#include "ffmpeg_ptr.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace fw::video {

namespace {

// layoutOf rejects any width or height above this, as well as zero or negative sides.
constexpr int kMaxSide = 32768;
// A palette plane is 256 entries of 4 bytes each.
constexpr int kPaletteBytes = 256 * 4;
// Every line size is rounded up to a multiple of this: a row of 1366 bytes, for example, is stored
// in 1376.
constexpr int kRowAlign = 32;  // keeps every plane aligned for the SIMD paths of swscale

// Every rejection carries this one prefix, so callers see a single kind of error whatever the
// cause.
[[noreturn]] void badBuffer(const char* why) {
    throw VideoError(kErrorBadBuffer, std::string("The image buffer is not valid: ") + why);
}

// How a picture of a pixel format and size is laid out in planes: the bytes one row needs and
// the row count of each plane. Paletted formats carry their palette as a one-row second plane.
struct Layout {
    // Counts the palette plane of a paletted format.
    int planes = 0;
    // Unpadded bytes of one row of each plane at the picture's width.
    int rowBytes[4] = {};
    int rows[4] = {};
    bool paletted = false;  // plane 1 is a palette
};

// Returns nothing for sizes outside 1..kMaxSide, unknown formats, formats whose planes cannot be
// copied as bytes, and paletted formats that report more than one plane.
std::optional<Layout> layoutOf(int pixelFormat, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    // Hardware surfaces and bitstream formats have no rows in memory to copy, so they are refused.
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return std::nullopt;
    Layout layout;
    if (av_image_fill_linesizes(layout.rowBytes, static_cast<AVPixelFormat>(pixelFormat), width) <
        0)
        return std::nullopt;
    layout.planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(pixelFormat));
    if (layout.planes <= 0 || layout.planes > 4) return std::nullopt;
    for (int i = 0; i < layout.planes; ++i) {
        const bool chroma = (i == 1 || i == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        // Chroma planes of non-RGB formats are subsampled vertically, and the height is rounded
        // up. For example, height 5 with log2_chroma_h 1 gives -5 >> 1 = -3, negated to 3, so the
        // odd last row keeps a chroma row. RGB planar formats and the alpha plane stay full
        // height.
        layout.rows[i] = chroma ? -((-height) >> desc->log2_chroma_h) : height;
        if (layout.rowBytes[i] <= 0) return std::nullopt;
    }
    if (desc->flags & AV_PIX_FMT_FLAG_PAL) {
        // A paletted format reports its index plane only; the palette is appended as plane 1 with
        // a fixed size and one row.
        if (layout.planes != 1) return std::nullopt;
        layout.planes = 2;
        layout.rowBytes[1] = kPaletteBytes;
        layout.rows[1] = 1;
        layout.paletted = true;
    }
    return layout;
}

int alignUp(int value, int alignment) {
    // Rounds up to a multiple: alignUp(100, 32) is 131 / 32 * 32 = 128.
    return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

// The header is written first and the planes follow in order, each taking linesize times rows
// bytes. The buffer's length therefore equals the total that viewPicture later demands.
Bytes makePlanarImage(const FrameView& frame) {
    const FrameHeader& in = frame.header;
    const auto layout = layoutOf(in.pixelFormat, in.width, in.height);
    if (!layout) badBuffer("the frame's pixel format or size is not supported");

    // Zero-initialized, so the linesize and planeBytes entries past planeCount are zero.
    PlanarImageHeader header{};
    header.magic = kPlanarImageMagic;
    header.headerSize = sizeof(PlanarImageHeader);
    header.width = in.width;
    header.height = in.height;
    header.pixelFormat = in.pixelFormat;
    header.colorRange = in.colorRange;
    header.colorSpace = in.colorSpace;
    header.planeCount = layout->planes;
    std::size_t total = sizeof header;
    for (int i = 0; i < layout->planes; ++i) {
        if (!frame.data[i]) badBuffer("a plane of the frame is missing");
        header.linesize[i] = alignUp(layout->rowBytes[i], kRowAlign);
        header.planeBytes[i] = header.linesize[i] * layout->rows[i];
        total += static_cast<std::size_t>(header.planeBytes[i]);
    }

    Bytes image(total);
    std::memcpy(image.data(), &header, sizeof header);
    std::uint8_t* out = image.data() + sizeof header;
    for (int i = 0; i < layout->planes; ++i) {
        if (i == 1 && layout->paletted)  // one block, whatever line size the frame gives it
            std::memcpy(out, frame.data[i], static_cast<std::size_t>(layout->rowBytes[i]));
        else
            av_image_copy_plane(out, header.linesize[i], frame.data[i], frame.linesize[i],
                                layout->rowBytes[i], layout->rows[i]);
        // The header is 64 bytes and every plane size is a multiple of kRowAlign, so each plane
        // starts at a multiple of 32 bytes from the buffer's start.
        out += header.planeBytes[i];
    }
    return image;
}

// Reads the leading magic number to tell a packed RGB24 image from a planar one. The returned view
// points into `image` and is good only while that buffer lives unchanged.
PictureView viewPicture(const Bytes& image) {
    std::uint32_t magic = 0;
    if (image.size() >= sizeof magic) std::memcpy(&magic, image.data(), sizeof magic);

    PictureView view;
    if (magic == kImageMagic) {
        const ImageView rgb = viewImage(image);
        view.width = rgb.header.width;
        view.height = rgb.header.height;
        view.pixelFormat = AV_PIX_FMT_RGB24;
        view.colorRange = AVCOL_RANGE_JPEG;
        view.colorSpace = AVCOL_SPC_RGB;
        view.data[0] = rgb.rgb;
        // RGB24 images keep their rows tightly packed, three bytes per pixel.
        view.linesize[0] = rgb.header.width * 3;
        return view;
    }
    if (magic != kPlanarImageMagic) badBuffer("it was not made by this component");
    if (image.size() < sizeof(PlanarImageHeader)) badBuffer("it is too short");

    PlanarImageHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    // A header written by a build with a different struct size is refused rather than misread.
    if (header.headerSize != sizeof header) badBuffer("its header has the wrong size");
    const auto layout = layoutOf(header.pixelFormat, header.width, header.height);
    if (!layout || header.planeCount != layout->planes) badBuffer("its picture format is wrong");
    std::uint64_t total = sizeof header;
    for (int i = 0; i < layout->planes; ++i) {
        // Each line size must cover a row, and each plane size must be exactly line size times
        // rows. That product is computed in 64 bits so a forged header cannot wrap it.
        if (header.linesize[i] < layout->rowBytes[i] ||
            static_cast<std::int64_t>(header.planeBytes[i]) !=
                static_cast<std::int64_t>(header.linesize[i]) * layout->rows[i])
            badBuffer("its plane sizes are inconsistent");
        total += static_cast<std::uint64_t>(header.planeBytes[i]);
    }
    // An exact length match, together with the checks above, keeps every plane pointer and row
    // inside the buffer.
    if (total != image.size()) badBuffer("its length does not match its header");

    view.width = header.width;
    view.height = header.height;
    view.pixelFormat = header.pixelFormat;
    view.colorRange = header.colorRange;
    view.colorSpace = header.colorSpace;
    const std::uint8_t* plane = image.data() + sizeof header;
    for (int i = 0; i < layout->planes; ++i) {
        view.data[i] = plane;
        view.linesize[i] = header.linesize[i];
        plane += header.planeBytes[i];
    }
    return view;
}

// Views the frame's own planes without copying, keeping the frame's line sizes; a palette, if any,
// is the frame's data[1] as it is.
PictureView pictureOfFrame(const FrameView& frame) {
    const auto layout = layoutOf(frame.header.pixelFormat, frame.header.width, frame.header.height);
    if (!layout) badBuffer("the frame's pixel format or size is not supported");
    PictureView view;
    view.width = frame.header.width;
    view.height = frame.header.height;
    view.pixelFormat = frame.header.pixelFormat;
    view.colorRange = frame.header.colorRange;
    view.colorSpace = frame.header.colorSpace;
    for (int i = 0; i < layout->planes; ++i) {
        if (!frame.data[i]) badBuffer("a plane of the frame is missing");
        view.data[i] = frame.data[i];
        view.linesize[i] = frame.linesize[i];
    }
    return view;
}

}  // namespace fw::video
