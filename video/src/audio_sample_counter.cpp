#include "audio_sample_counter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ffmpeg_ptr.h"
#include "input_index.h"

namespace fw::video {

namespace {

// Codecs whose every packet holds a length that follows from its size (or a fixed frame).
bool packetsTellTheirLength(const AVCodecParameters& par, int packetBytes) {
    if (av_get_audio_frame_duration2(const_cast<AVCodecParameters*>(&par), packetBytes) <= 0)
        return false;
    if (av_get_exact_bits_per_sample(par.codec_id) > 0) return true;  // PCM, a-law, u-law
    switch (par.codec_id) {
        case AV_CODEC_ID_MP1:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_MP3:
        case AV_CODEC_ID_AC3:
        case AV_CODEC_ID_EAC3:
        case AV_CODEC_ID_DTS:
        case AV_CODEC_ID_GSM:
        case AV_CODEC_ID_GSM_MS:
        case AV_CODEC_ID_ADPCM_MS:
        case AV_CODEC_ID_ADPCM_IMA_WAV:
        case AV_CODEC_ID_ADPCM_IMA_QT:
            return true;
        case AV_CODEC_ID_AAC:
            // HE-AAC decodes twice the samples its frame size says, at twice the rate.
            return par.profile != FF_PROFILE_AAC_HE && par.profile != FF_PROFILE_AAC_HE_V2;
        default:
            return false;
    }
}

CodecContextPtr openDecoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) return nullptr;
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0)
        return nullptr;
    decoder->pkt_timebase = stream.time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

}  // namespace

struct AudioSampleCounter::State {
    const AVStream* stream = nullptr;
    int sampleRate = 0;
    bool decided = false;
    CodecContextPtr decoder;  // set when the packets are counted by decoding
    FramePtr frame;
    std::vector<std::pair<std::int64_t, std::int64_t>> pieces;  // time, samples
    std::int64_t next = AV_NOPTS_VALUE;                         // where the next piece should start
    std::int64_t bytes = 0;

    void record(std::int64_t time, std::int64_t samples) {
        if (time == AV_NOPTS_VALUE) time = next == AV_NOPTS_VALUE ? 0 : next;
        samples = std::max<std::int64_t>(samples, 0);
        pieces.emplace_back(time, samples);
        next = time + av_rescale_q(samples, AVRational{1, sampleRate}, stream->time_base);
    }

    void countPacket(const AVPacket& packet) {
        std::int64_t samples = av_get_audio_frame_duration2(stream->codecpar, packet.size);
        if (samples <= 0 && packet.duration > 0)
            samples = av_rescale_q(packet.duration, stream->time_base, AVRational{1, sampleRate});
        record(packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts, samples);
    }

    // Takes every frame the decoder has ready.
    void receive() {
        for (;;) {
            av_frame_unref(frame.get());
            if (avcodec_receive_frame(decoder.get(), frame.get()) < 0) return;
            std::int64_t samples = frame->nb_samples;
            // Counted at the stream's rate, which the reads convert every frame to.
            if (frame->sample_rate > 0 && frame->sample_rate != sampleRate)
                samples = av_rescale(samples, sampleRate, frame->sample_rate);
            record(frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                                  : frame->pts,
                   samples);
        }
    }
};

AudioSampleCounter::AudioSampleCounter(const AVStream& stream) : state_(std::make_unique<State>()) {
    state_->stream = &stream;
    state_->sampleRate = stream.codecpar->sample_rate;
}

AudioSampleCounter::~AudioSampleCounter() = default;

void AudioSampleCounter::add(const AVPacket& packet) {
    State& s = *state_;
    s.bytes += packet.size;
    if (!s.decided) {
        s.decided = true;
        // A codec that cannot be decoded here is counted as well as its packets allow.
        if (!packetsTellTheirLength(*s.stream->codecpar, packet.size)) {
            s.decoder = openDecoder(*s.stream);
            if (s.decoder) s.frame = makeFrame();
        }
    }
    if (!s.decoder || !s.frame) {
        s.countPacket(packet);
        return;
    }
    // A packet the decoder refuses holds nothing that a read would deliver either.
    if (avcodec_send_packet(s.decoder.get(), &packet) == AVERROR(EAGAIN)) {
        s.receive();
        avcodec_send_packet(s.decoder.get(), &packet);
    }
    s.receive();
}

void AudioSampleCounter::finish(AudioIndex& index) {
    State& s = *state_;
    if (s.decoder && s.frame) {
        avcodec_send_packet(s.decoder.get(), nullptr);
        s.receive();
    }
    index.timeBase = {s.stream->time_base.num, s.stream->time_base.den};
    index.sampleRate = s.sampleRate;
    index.bytes = s.bytes;
    // In order of presentation; each piece's first sample follows the one before.
    std::stable_sort(s.pieces.begin(), s.pieces.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.packetPts.clear();
    index.packetStart.clear();
    index.totalSamples = 0;
    for (const auto& [time, samples] : s.pieces) index.addPiece(time, samples);
}

}  // namespace fw::video
