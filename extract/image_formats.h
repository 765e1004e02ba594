#pragma once

#include "extract/frame_tools.h"

namespace fw::extract {

// The formats of the extraction window's format list, in list order: the list text, the file
// extension and the writer's save operation.
struct ImageFormatEntry {
    const char* text;
    const char* extension;
    ImageFormat format;
};

inline constexpr ImageFormatEntry kImageFormats[] = {
    {"BMP", ".bmp", ImageFormat::Bmp},    {"GIF", ".gif", ImageFormat::Gif},
    {"PNG", ".png", ImageFormat::Png},    {"JPEG", ".jpeg", ImageFormat::Jpeg},
    {"TIFF", ".tiff", ImageFormat::Tiff}, {"EMF", ".emf", ImageFormat::Emf},
    {"WMF", ".wmf", ImageFormat::Wmf},    {"PCX", ".pcx", ImageFormat::Pcx},
    {"TGA", ".tga", ImageFormat::Tga},    {"j2k", ".j2k", ImageFormat::J2k},
    {"ras", ".ras", ImageFormat::Ras},
};
inline constexpr int kImageFormatCount = sizeof(kImageFormats) / sizeof(kImageFormats[0]);
inline constexpr int kJpegIndex = 3;

}  // namespace fw::extract
