#include "output_fit.h"

#include <algorithm>
#include <cmath>

namespace fw::video {

PictureLimits pictureLimits(const std::string& encoder) {
    // Sizes beyond these the encoders refuse or the formats cannot state. RealVideo 1.0 writes
    // no more than 4095 macroblocks a picture; 2.0 is held to the same so that its key frames
    // fit RealMedia's packets.
    if (encoder == "rv10") return {16, 4080, 4080, 4095};
    if (encoder == "rv20") return {4, 4092, 4092, 4095};
    if (encoder == "mpeg1video") return {2, 4094, 4094, 0};
    if (encoder == "mpeg2video") return {2, 16382, 16382, 0};
    if (encoder == "mpeg4" || encoder == "libxvid") return {2, 8190, 8190, 0};
    if (encoder == "wmv1" || encoder == "wmv2" || encoder == "msmpeg4" || encoder == "msmpeg4v2")
        return {2, 4094, 4094, 0};
    if (encoder == "cinepak" || encoder == "msvideo1") return {4, 4092, 4092, 0};
    return {2, 8190, 8190, 0};
}

std::optional<FrameSize> fitPicture(FrameSize wanted, const PictureLimits& limits) {
    const double w = std::max(wanted.width, 1);
    const double h = std::max(wanted.height, 1);
    double scale = std::min({1.0, limits.maxWidth / w, limits.maxHeight / h});
    if (limits.maxMacroblocks > 0) {
        // Blocks are counted on the rounded-up size, so shrink a little more until it fits.
        scale = std::min(scale, std::sqrt(limits.maxMacroblocks * 256.0 / (w * h)));
    }
    const int m = std::max(limits.multiple, 1);
    auto round = [&](double side, int most) {
        const int rounded = static_cast<int>(std::lround(side / m)) * m;
        return std::clamp(rounded, m, most / m * m);
    };
    FrameSize fitted;
    for (int tries = 0; tries < 64; ++tries, scale *= 0.99) {
        fitted = {round(w * scale, limits.maxWidth), round(h * scale, limits.maxHeight)};
        const long blocks =
            static_cast<long>((fitted.width + 15) / 16) * ((fitted.height + 15) / 16);
        if (limits.maxMacroblocks <= 0 || blocks <= limits.maxMacroblocks) break;
    }
    const double shape = (fitted.width / static_cast<double>(fitted.height)) / (w / h);
    if (shape > 1.25 || shape < 0.8) return std::nullopt;
    return fitted;
}

std::string sizeText(FrameSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string rateText(double fps) {
    std::string text = std::to_string(std::lround(fps * 1000) / 1000.0);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int realMediaRate(double fps) {
    if (!(fps > 0)) return 25;
    return std::clamp(static_cast<int>(std::lround(fps)), 1, 30);
}

}  // namespace fw::video
