#pragma once

// The codecs and profiles the output role offers, as the user sees them. Internal to video/.

#include <string>
#include <vector>

namespace fw::video {

struct AviVideoCodec {
    std::string encoder;      // FFmpeg encoder name
    std::string userName;     // shown in the codec list
    int sizeMultiple;         // frame width and height must be multiples of this
    std::string pixelFormat;  // empty: the encoder's first format
    bool hasQuality;
    bool hasBitRate;
    bool hasKeyFrameInterval;
    int defaultKbps;  // offered when the user switches to a bit rate
};

struct WmvProfile {
    std::string name;
    std::string videoEncoder;  // wmv1 or wmv2
    int videoKbps;
    int audioKbps;  // wmav2
    int audioRate;
    int audioChannels;  // at most; a mono source stays mono
};

struct RmCodec {
    std::string name;
    std::string videoEncoder;  // rv10 or rv20
    int sizeMultiple;
    int videoKbps;
    int audioKbps;  // AC-3, the audio the RealMedia muxer takes
};

// Only codecs whose encoders this FFmpeg build has are listed.
const std::vector<AviVideoCodec>& aviVideoCodecs();
const std::vector<WmvProfile>& wmvProfiles();
const std::vector<RmCodec>& rmCodecs();

}  // namespace fw::video
