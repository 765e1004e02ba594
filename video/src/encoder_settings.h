#pragma once

// What an output file is made of, decided by the output role's set-up and handed to the writer.
// Internal to video/.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct AVPacket;

namespace fw::video {

struct VideoEncoderSettings {
    std::string encoder;
    int width = 0;  // already fitted to what the encoder accepts
    int height = 0;
    int rateNum = 25;  // output frame rate
    int rateDen = 1;
    std::string pixelFormat;   // empty: the encoder's first
    std::int64_t bitRate = 0;  // bit/s; 0: none asked for
    int qscale = 0;            // 2..31 fixed quantiser; 0: none
    double crf = -1;           // constant rate factor for H.264; < 0: none
    int keyFrameInterval = 0;  // 0: the encoder's default
    int jpegQuality = 0;       // Motion JPEG quality 1..100; 0: the encoder's default
    int maxFrameBytes = 0;     // no encoded frame larger than this; 0: no limit
    bool globalHeader = false;
};

struct AudioEncoderSettings {
    std::string encoder;
    int sampleRate = 0;  // preferred; the encoder's nearest supported rate is used
    int channels = 0;
    std::int64_t bitRate = 0;  // bit/s; 0: the encoder's default
    bool globalHeader = false;
};

struct OutputSettings {
    std::string path;
    std::string muxer;
    std::optional<VideoEncoderSettings> video;
    std::optional<AudioEncoderSettings> audio;
};

// Encoded packets leave an encoder through this, stamped in the encoder's time base.
using PacketSink = std::function<void(AVPacket& packet)>;

}  // namespace fw::video
