#pragma once

#include <string>

#include "encoder_settings.h"

struct AVCodecContext;
struct AVFrame;

namespace fw::video {

// Sends one frame (nullptr: the end of the stream) to an encoder and hands every packet it gives
// back to `sink`. A failure raises VideoError(kErrorEncode) naming `what` ("video", "audio").
void encodeFrame(AVCodecContext& encoder, const AVFrame* frame, const PacketSink& sink,
                 const std::string& what);

}  // namespace fw::video
