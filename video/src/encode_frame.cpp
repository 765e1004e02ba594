/*
 * Sends one frame or the end-of-stream marker to an encoder, then drains every packet it has ready
 * into the sink, turning failures into VideoError(kErrorEncode).
 */
#include "encode_frame.h"

#include "ffmpeg_ptr.h"
#include "video/video_error.h"

namespace fw::video {

void encodeFrame(AVCodecContext& encoder, const AVFrame* frame, const PacketSink& sink,
                 const std::string& what) {
    int result = avcodec_send_frame(&encoder, frame);
    // An end-of-stream send that returns EOF means the encoder was already flushed, so a repeated
    // flush is not an error.
    if (result < 0 && !(frame == nullptr && result == AVERROR_EOF)) {
        throw VideoError(kErrorEncode,
                         "The " + what + " could not be encoded: " + ffmpegReason(result));
    }
    PacketPtr packet = makePacket();
    if (!packet) throw VideoError(kErrorEncode, "Out of memory while encoding the " + what);
    for (;;) {
        result = avcodec_receive_packet(&encoder, packet.get());
        // EAGAIN means the encoder wants more input; EOF means it is fully drained after a flush.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        if (result < 0) {
            throw VideoError(kErrorEncode,
                             "The " + what + " could not be encoded: " + ffmpegReason(result));
        }
        sink(*packet);
        // The same packet is reused for each receive, so the sink must copy or reference anything
        // it keeps before returning.
        av_packet_unref(packet.get());
    }
}

}  // namespace fw::video
