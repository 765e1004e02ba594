/*
 * Builds the three lists of output choices: AVI video codecs, WMV profiles and RealMedia codecs.
 * Each list starts as a fixed table in the order the user sees it. available() then keeps, in that
 * order, the entries whose encoder FFmpeg finds by name. Each list is a function-local static, so
 * the search runs on the first call only, and later calls return the same vector.
 */
#include "output_codecs.h"

#include "ffmpeg_ptr.h"

namespace fw::video {
namespace {

bool haveEncoder(const std::string& name) {
    return avcodec_find_encoder_by_name(name.c_str()) != nullptr;
}

// Takes the table by value and moves each kept entry out of it. `encoderOf` names the encoder an
// entry needs; an empty name matches no encoder, so that entry is dropped.
template <typename T, typename Encoder>
std::vector<T> available(std::vector<T> all, Encoder encoderOf) {
    std::vector<T> found;
    for (auto& item : all) {
        if (haveEncoder(encoderOf(item))) found.push_back(std::move(item));
    }
    return found;
}

}  // namespace

// Each row gives the encoder, the user's name, the size multiple, the pixel format, whether
// quality, bit rate and key-frame interval are offered, and the default kbps. mjpeg, for one,
// offers quality only, so its default rate stays 0.
const std::vector<AviVideoCodec>& aviVideoCodecs() {
    static const std::vector<AviVideoCodec> codecs = available(
        std::vector<AviVideoCodec>{
            {"mpeg4", "MPEG-4 Part 2 Video", 2, "", true, true, true, 1200},
            {"libxvid", "Xvid MPEG-4 Video", 2, "yuv420p", true, true, true, 1200},
            {"libx264", "H.264 / AVC Video", 2, "yuv420p", true, true, true, 1000},
            {"mjpeg", "Motion JPEG", 2, "", true, false, false, 0},
            {"msmpeg4v2", "Microsoft MPEG-4 Video Version 2", 2, "", true, true, true, 1200},
            {"msmpeg4", "Microsoft MPEG-4 Video Version 3", 2, "", true, true, true, 1200},
            {"wmv2", "Windows Media Video 8 (in AVI)", 2, "", true, true, true, 1200},
            {"huffyuv", "Huffyuv Lossless Video", 2, "", false, false, false, 0},
            {"ffvhuff", "Huffyuv Lossless Video (extended)", 2, "yuv420p", false, false, false, 0},
            {"utvideo", "Ut Video Lossless", 2, "yuv420p", false, false, false, 0},
            {"magicyuv", "MagicYUV Lossless", 2, "yuv420p", false, false, false, 0},
            {"ffv1", "FFV1 Lossless Video", 2, "", false, false, false, 0},
            {"rawvideo", "Uncompressed RGB (24 bits)", 1, "bgr24", false, false, false, 0},
            {"cinepak", "Cinepak", 4, "", false, false, false, 0},
            {"zmbv", "Zip Motion Blocks Video", 1, "bgr0", false, false, false, 0},
            {"msvideo1", "Microsoft Video 1", 4, "", false, false, false, 0},
        },
        [](const AviVideoCodec& c) { return c.encoder; });
    return codecs;
}

// A profile also needs the wmav2 audio encoder. Without it the lambda gives an empty name for
// every profile, so the whole list comes back empty even where wmv1 and wmv2 exist.
const std::vector<WmvProfile>& wmvProfiles() {
    static const std::vector<WmvProfile> profiles = available(
        std::vector<WmvProfile>{
            {"Windows Media Video 7 for Dial-up Modems (56 kbps)", "wmv1", 32, 24, 22050, 1},
            {"Windows Media Video 7 for ISDN (128 kbps)", "wmv1", 96, 32, 22050, 2},
            {"Windows Media Video 7 for Local Area Network (384 kbps)", "wmv1", 320, 64, 44100, 2},
            {"Windows Media Video 8 for Dial-up Modems (56 kbps)", "wmv2", 32, 24, 22050, 1},
            {"Windows Media Video 8 for ISDN (128 kbps)", "wmv2", 96, 32, 22050, 2},
            {"Windows Media Video 8 for Broadband (256 kbps)", "wmv2", 208, 48, 44100, 2},
            {"Windows Media Video 8 for Broadband (512 kbps)", "wmv2", 448, 64, 44100, 2},
            {"Windows Media Video 8 for Local Area Network (768 kbps)", "wmv2", 640, 128, 44100, 2},
            {"Windows Media Video 8 for Local Area Network (1500 kbps)", "wmv2", 1372, 128, 44100,
             2},
        },
        [](const WmvProfile& p) { return haveEncoder("wmav2") ? p.videoEncoder : std::string(); });
    return profiles;
}

// Every RealMedia entry likewise needs the ac3 encoder for its audio. With it, an entry stays when
// its rv10 or rv20 encoder is present.
const std::vector<RmCodec>& rmCodecs() {
    static const std::vector<RmCodec> codecs = available(
        std::vector<RmCodec>{
            {"RealVideo 1.0 for Broadband (256 kbps)", "rv10", 16, 192, 64},
            {"RealVideo 1.0 for Broadband (512 kbps)", "rv10", 16, 416, 96},
            {"RealVideo 1.0 for Local Area Network (1 Mbps)", "rv10", 16, 872, 128},
            {"RealVideo 2.0 for Broadband (256 kbps)", "rv20", 4, 192, 64},
            {"RealVideo 2.0 for Broadband (512 kbps)", "rv20", 4, 416, 96},
            {"RealVideo 2.0 for Local Area Network (1 Mbps)", "rv20", 4, 872, 128},
        },
        [](const RmCodec& c) { return haveEncoder("ac3") ? c.videoEncoder : std::string(); });
    return codecs;
}

}  // namespace fw::video
