/*
 * Writes one output file through an FFmpeg muxer. It takes decoded video frames and PCM audio
 * blocks, hands them to a VideoEncoder and an AudioEncoder, and writes the packets they return
 * through writePacket into the file. The constructor prepares the muxer, the encoders and the open
 * file, but the streams and header wait for the first write or for close, so includeVideo and
 * includeAudio count only when called before then. Times given to the encoders are measured from
 * the first frame or block written, whichever stream it belongs to. close finishes the encoders,
 * writes the trailer and closes the file once, and the destructor calls it without letting an
 * error out.
 */
#include "video/output_writer.h"

#include <cstring>
#include <optional>

#include "video/audio_encoder.h"
#include "video/ffmpeg_ptr.h"
#include "video/video_encoder.h"
#include "video/video_error.h"

namespace fw::video {

struct OutputWriter::State {
    std::string path;
    OutputContextPtr format;
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> audio;
    bool wantVideo = true;
    bool wantAudio = true;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    bool started = false;  // streams decided
    bool headerWritten = false;
    bool closed = false;
    std::optional<std::int64_t> originMs;  // time of the first frame or block written

    void start();
    void addStream(const AVCodecContext& encoder, AVStream*& stream);
    void writePacket(AVPacket& packet, const AVCodecContext& encoder, AVStream& stream);
    // The origin is shared by both streams, so their times stay aligned: with a first video frame
    // at 5000 ms and a later audio block at 5040 ms, the audio is handed to its encoder at 40.
    std::int64_t relative(std::int64_t positionMs) {
        if (!originMs) originMs = positionMs;
        return positionMs - *originMs;
    }
};

OutputWriter::OutputWriter(const OutputSettings& settings) : state_(new State) {
    State& s = *state_;
    s.path = settings.path;
    AVFormatContext* raw = nullptr;
    int result = avformat_alloc_output_context2(&raw, nullptr, settings.muxer.c_str(),
                                                settings.path.c_str());
    s.format.reset(raw);
    if (result < 0 || !raw) {
        throw VideoError(kErrorCannotCreate, "The output file \"" + settings.path +
                                                 "\" cannot be prepared: " + ffmpegReason(result));
    }
    // Muxers that keep codec setup in the container header need the encoders to produce it
    // separately, so the flag is passed down before the encoders are made.
    const bool globalHeader = (raw->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    if (settings.video) {
        VideoEncoderSettings video = *settings.video;
        video.globalHeader = globalHeader;
        s.video = std::make_unique<VideoEncoder>(video);
    }
    if (settings.audio) {
        AudioEncoderSettings audio = *settings.audio;
        audio.globalHeader = globalHeader;
        s.audio = std::make_unique<AudioEncoder>(audio);
    }
    // Opening for writing creates or truncates the file here, so it exists even if nothing is ever
    // written to it.
    result = avio_open(&s.format->pb, settings.path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        throw VideoError(kErrorCannotCreate, "The output file \"" + settings.path +
                                                 "\" cannot be created: " + ffmpegReason(result));
    }
}

OutputWriter::~OutputWriter() {
    try {
        close();
    } catch (...) {
    }
}

void OutputWriter::includeVideo(bool include) {
    state_->wantVideo = include;
}
void OutputWriter::includeAudio(bool include) {
    state_->wantAudio = include;
}

void OutputWriter::State::addStream(const AVCodecContext& encoder, AVStream*& stream) {
    stream = avformat_new_stream(format.get(), nullptr);
    if (!stream) throw VideoError(kErrorEncode, "Out of memory writing \"" + path + "\"");
    const int result = avcodec_parameters_from_context(stream->codecpar, &encoder);
    if (result < 0) {
        throw VideoError(kErrorEncode, "The streams of \"" + path +
                                           "\" cannot be set up: " + ffmpegReason(result));
    }
    // This is the time base the stream starts with, and writing the header may change it, which is
    // why writePacket rescales every packet from the encoder's time base.
    stream->time_base = encoder.time_base;
    // The encoder's buffer model and the like, which muxers such as MPEG's size themselves by.
    for (int i = 0; i < encoder.nb_coded_side_data; ++i) {
        const AVPacketSideData& data = encoder.coded_side_data[i];
        std::uint8_t* copy = av_stream_new_side_data(stream, data.type, data.size);
        if (copy) std::memcpy(copy, data.data, data.size);
    }
    if (encoder.codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->avg_frame_rate = encoder.framerate;
        stream->r_frame_rate = encoder.framerate;
        stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
    }
}

void OutputWriter::State::start() {
    // Runs once even when it throws: a failed header is not retried, and includeVideo and
    // includeAudio are not looked at again.
    if (started) return;
    started = true;
    if (video && wantVideo) addStream(video->context(), videoStream);
    if (audio && wantAudio) addStream(audio->context(), audioStream);
    // With neither stream there is no header, and close then skips the trailer too.
    if (!videoStream && !audioStream) return;  // nothing to write: the file stays empty
    const int result = avformat_write_header(format.get(), nullptr);
    if (result < 0) {
        // Clearing the streams makes later writes drop their input and keeps close from flushing
        // the encoders into a file without a header.
        videoStream = audioStream = nullptr;
        throw VideoError(kErrorEncode, "The header of \"" + path +
                                           "\" cannot be written: " + ffmpegReason(result));
    }
    headerWritten = true;
}

void OutputWriter::State::writePacket(AVPacket& packet, const AVCodecContext& encoder,
                                      AVStream& stream) {
    // Packets arrive in the encoder's time base and are sent to the muxer in the stream's. The
    // interleaving write orders the two streams' packets by time before they reach the file.
    av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
    packet.stream_index = stream.index;
    const int result = av_interleaved_write_frame(format.get(), &packet);
    if (result < 0) {
        throw VideoError(kErrorEncode, "Writing \"" + path + "\" failed: " + ffmpegReason(result));
    }
}

void OutputWriter::writeVideo(const FrameView& frame) {
    State& s = *state_;
    // Writing after close is an error. A frame for a stream that was left out, or whose header
    // failed, is dropped silently and leaves the time origin unset.
    if (s.closed) throw VideoError(kErrorNotOpen, "No output file is open");
    s.start();
    if (!s.videoStream) return;
    const AVCodecContext& encoder = s.video->context();
    // Each packet the encoder completes goes straight to the file through the sink, so one frame
    // may yield several packets or none.
    s.video->write(frame, s.relative(frame.header.positionMs),
                   [&](AVPacket& p) { s.writePacket(p, encoder, *s.videoStream); });
}

void OutputWriter::writeAudio(const AudioView& block) {
    State& s = *state_;
    if (s.closed) throw VideoError(kErrorNotOpen, "No output file is open");
    s.start();
    if (!s.audioStream) return;
    const AVCodecContext& encoder = s.audio->context();
    s.audio->write(block, s.relative(block.header.positionMs),
                   [&](AVPacket& p) { s.writePacket(p, encoder, *s.audioStream); });
}

void OutputWriter::close() {
    State& s = *state_;
    if (s.closed) return;
    // Set before anything can fail, so a close that throws is not run again, whether by a second
    // call or by the destructor.
    s.closed = true;
    std::optional<VideoError> failure;
    // Only the first VideoError is kept and the steps go on, so a failed flush still lets the
    // trailer be written and the file be closed. Other exception types pass straight through.
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (const VideoError& e) {
            if (!failure) failure = e;
        }
    };
    // A writer closed before any write decides its streams here, so a file that got no frames
    // still gets a header and, below, a trailer.
    attempt([&] { s.start(); });
    if (s.videoStream) {
        attempt([&] {
            const AVCodecContext& encoder = s.video->context();
            // The packets the encoder held back are written here, before the trailer ends the
            // muxed data.
            s.video->finish([&](AVPacket& p) { s.writePacket(p, encoder, *s.videoStream); });
        });
    }
    if (s.audioStream) {
        attempt([&] {
            const AVCodecContext& encoder = s.audio->context();
            s.audio->finish([&](AVPacket& p) { s.writePacket(p, encoder, *s.audioStream); });
        });
    }
    if (s.headerWritten) {
        const int result = av_write_trailer(s.format.get());
        if (result < 0 && !failure) {
            failure = VideoError(kErrorEncode, "The end of \"" + s.path +
                                                   "\" cannot be written: " + ffmpegReason(result));
        }
    }
    const int result = avio_closep(&s.format->pb);
    if (result < 0 && !failure) {
        failure = VideoError(kErrorEncode,
                             "\"" + s.path + "\" cannot be closed: " + ffmpegReason(result));
    }
    // The encoders are released only after the file is closed, and the first failure is thrown
    // only once everything is released.
    s.format.reset();
    s.video.reset();
    s.audio.reset();
    if (failure) throw *failure;
}

}  // namespace fw::video
