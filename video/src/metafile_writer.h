#pragma once

// Writes the two metafile formats (EMF and WMF) holding one picture as a device-independent
// bitmap stretched over the whole picture frame, at 96 dots per inch: an EMF file (header, one
// stretch-DIB record, end) and a placeable WMF file (placeable header, metafile header, window
// origin and extent, one stretch-DIB record, end). Written here because no library at hand
// writes them.

#include <cstdint>

#include "video/video_file.h"

namespace fw::video {

// `bgr` holds `height` rows of `width` BGR24 pixels, top row first, `stride` bytes apart.
// A picture too large for the format raises VideoError(kErrorImage).
Bytes writeEmf(const std::uint8_t* bgr, int width, int height, int stride);
Bytes writeWmf(const std::uint8_t* bgr, int width, int height, int stride);

}  // namespace fw::video
