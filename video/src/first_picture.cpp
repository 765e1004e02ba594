/*
 * Opens the file in a context of its own and keeps only the requested stream's packets. It opens a
 * single-threaded decoder for that stream and feeds it packets until one picture comes out, then
 * drains the decoder once when the packet budget or the file runs out. Any failure to open, probe
 * or set up the decoder gives Unknown. Only non-empty packets of the stream count towards
 * maxPackets.
 */
#include "first_picture.h"

#include "ffmpeg_ptr.h"

namespace fw::video {

FirstPicture firstPicture(const std::string& path, int stream, int maxPackets) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return FirstPicture::Unknown;
    InputContextPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0 || stream < 0 ||
        stream >= static_cast<int>(format->nb_streams))
        return FirstPicture::Unknown;
    // Other streams are discarded so the demuxer drops their packets, but the loop still checks
    // stream_index.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard =
            static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream* video = format->streams[stream];
    const AVCodec* codec = avcodec_find_decoder(video->codecpar->codec_id);
    if (!codec) return FirstPicture::Unknown;
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), video->codecpar) < 0)
        return FirstPicture::Unknown;
    // The decoder needs the stream's time base to read the packets' timestamps.
    decoder->pkt_timebase = video->time_base;
    // With frame threading, a decoder holds back pictures for as many packets as it has threads,
    // which could use up the budget before the first picture appears.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return FirstPicture::Unknown;

    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    if (!packet || !frame) return FirstPicture::Unknown;
    auto pictureOut = [&] { return avcodec_receive_frame(decoder.get(), frame.get()) >= 0; };
    int tried = 0;
    int readErrors = 0;
    while (tried < maxPackets) {
        const int code = av_read_frame(format.get(), packet.get());
        // EAGAIN counts neither as a tried packet nor as a read error.
        if (code == AVERROR(EAGAIN)) continue;
        if (code < 0) {
            // Reading stops at end of file, when the I/O layer has reached its end, or after 33
            // consecutive failed reads; any successful read resets the count.
            if (code == AVERROR_EOF || (format->pb && avio_feof(format->pb)) || ++readErrors > 32)
                break;
            continue;
        }
        readErrors = 0;
        // Empty packets are skipped, because sending one would act as the drain signal and end
        // decoding.
        const bool ours = packet->stream_index == stream && packet->size > 0;
        if (ours) {
            ++tried;
            avcodec_send_packet(decoder.get(), packet.get());
        }
        av_packet_unref(packet.get());
        // The decoder keeps its own reference to the packet, so unreferencing before receiving is
        // fine; each packet sent gets one receive attempt.
        if (ours && pictureOut()) return FirstPicture::Decoded;
    }
    // Decoders that hold pictures back give them up when drained.
    avcodec_send_packet(decoder.get(), nullptr);
    return pictureOut() ? FirstPicture::Decoded : FirstPicture::None;
}

}  // namespace fw::video
