#include "audio_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "encode_frame.h"
#include "ffmpeg_ptr.h"
#include "video/video_error.h"

namespace fw::video {
namespace {

// Jitter below this is left alone: block times are whole milliseconds.
constexpr int kToleranceMs = 20;
// Codecs that take any frame length (PCM and its kin) are fed in chunks of a tenth of a second,
// and never fewer samples than this: every chunk costs an entry in the container's index, which
// the muxer holds in memory until the file is finished.
constexpr int kChunkSamples = 1024;
constexpr int kChunksPerSecond = 10;

int nearestRate(const AVCodec& codec, int wanted) {
    if (!codec.supported_samplerates) return wanted;
    int best = codec.supported_samplerates[0];
    for (const int* rate = codec.supported_samplerates; *rate; ++rate) {
        if (std::abs(*rate - wanted) < std::abs(best - wanted)) best = *rate;
    }
    return best;
}

AVChannelLayout pickLayout(const AVCodec& codec, int wanted) {
    AVChannelLayout layout{};
    if (codec.ch_layouts) {
        const AVChannelLayout* best = nullptr;
        for (const AVChannelLayout* l = codec.ch_layouts; l->nb_channels; ++l) {
            if (l->nb_channels == wanted) {
                best = l;
                break;
            }
            // Otherwise the largest layout not above the wanted count, or the smallest one.
            if (!best || (l->nb_channels <= wanted && l->nb_channels > best->nb_channels) ||
                (best->nb_channels > wanted && l->nb_channels < best->nb_channels)) {
                best = l;
            }
        }
        if (best && av_channel_layout_copy(&layout, best) == 0) return layout;
    }
    av_channel_layout_default(&layout, std::max(1, wanted));
    return layout;
}

AVSampleFormat pickFormat(const AVCodec& codec) {
    if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_S16) return *f;
    }
    return codec.sample_fmts[0];
}

}  // namespace

struct AudioEncoder::State {
    CodecContextPtr encoder;
    int frameSize = 0;        // samples per encoded frame
    bool wholeFrames = true;  // the last frame must be padded to frameSize
    SwrPtr resampler;
    int inRate = 0, inChannels = 0;
    std::int64_t fedIn = 0;    // input samples (at inRate) placed so far, silence included
    std::int64_t encoded = 0;  // samples handed to the encoder, its time stamps
    AudioFifoPtr fifo;
    FramePtr converted;  // scratch for the resampler's output

    void setInput(int rate, int channels);
    void resample(const std::uint8_t* samples, int count);
    void drain(const PacketSink& sink, bool all);
};

AudioEncoder::AudioEncoder(const AudioEncoderSettings& settings) : state_(new State) {
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.encoder.c_str());
    if (!codec) {
        throw VideoError(kErrorCannotCreate,
                         "the audio encoder " + settings.encoder + " is not available");
    }
    State& s = *state_;
    s.encoder.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = s.encoder.get();
    if (!c) throw VideoError(kErrorCannotCreate, "out of memory preparing the audio encoder");
    c->sample_rate = nearestRate(*codec, settings.sampleRate);
    c->ch_layout = pickLayout(*codec, settings.channels);
    c->sample_fmt = pickFormat(*codec);
    c->time_base = AVRational{1, c->sample_rate};
    if (settings.bitRate > 0) c->bit_rate = settings.bitRate;
    if (settings.globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(c, codec, nullptr);
    if (result < 0) {
        throw VideoError(kErrorCannotCreate,
                         "the audio encoder " + settings.encoder + " does not take " +
                             std::to_string(c->sample_rate) + " Hz with " +
                             std::to_string(c->ch_layout.nb_channels) + " channel(s) at " +
                             std::to_string(c->bit_rate / 1000) + " kbit/s (" +
                             ffmpegReason(result) + ")");
    }
    const bool variable = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    s.frameSize = (c->frame_size > 0 && !variable)
                      ? c->frame_size
                      : std::max(kChunkSamples, c->sample_rate / kChunksPerSecond);
    s.wholeFrames =
        c->frame_size > 0 && !variable && !(codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    s.fifo.reset(av_audio_fifo_alloc(c->sample_fmt, c->ch_layout.nb_channels, s.frameSize * 2));
    if (!s.fifo) throw VideoError(kErrorCannotCreate, "out of memory preparing the audio encoder");
}

AudioEncoder::~AudioEncoder() = default;

const AVCodecContext& AudioEncoder::context() const {
    return *state_->encoder;
}

void AudioEncoder::State::setInput(int rate, int channels) {
    if (resampler) {
        // The source changed its format: what the old resampler still holds is let out first.
        resample(nullptr, 0);
        fedIn = inRate > 0 ? fedIn * rate / inRate : 0;
    } else {
        // Encoders that prime themselves (WMA, AC-3, MP3) put that many samples of their own
        // before the first one they are given, and the containers written here have no field
        // that tells a player to skip them: the track starts as if they had been placed, so
        // the source's first samples of that length give way and the rest keeps its time.
        fedIn = av_rescale(encoder->initial_padding, rate, encoder->sample_rate);
    }
    AVChannelLayout inLayout{};
    av_channel_layout_default(&inLayout, channels);
    SwrContext* raw = nullptr;
    int result =
        swr_alloc_set_opts2(&raw, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate,
                            &inLayout, AV_SAMPLE_FMT_S16, rate, 0, nullptr);
    resampler.reset(raw);
    av_channel_layout_uninit(&inLayout);
    if (result >= 0) result = swr_init(resampler.get());
    if (result < 0) {
        throw VideoError(kErrorEncode, "The audio cannot be resampled: " + ffmpegReason(result));
    }
    inRate = rate;
    inChannels = channels;
}

void AudioEncoder::State::resample(const std::uint8_t* samples, int count) {
    const int capacity = swr_get_out_samples(resampler.get(), count);
    if (capacity <= 0) return;
    if (!converted || converted->nb_samples < capacity) {
        converted = makeFrame();
        if (!converted) throw VideoError(kErrorEncode, "Out of memory while encoding the audio");
        converted->format = encoder->sample_fmt;
        converted->nb_samples = capacity;
        int result = av_channel_layout_copy(&converted->ch_layout, &encoder->ch_layout);
        if (result >= 0) result = av_frame_get_buffer(converted.get(), 0);
        if (result < 0) {
            throw VideoError(kErrorEncode, "The audio cannot be prepared: " + ffmpegReason(result));
        }
    }
    const std::uint8_t* in[1] = {samples};
    const int made =
        swr_convert(resampler.get(), converted->data, capacity, samples ? in : nullptr, count);
    if (made < 0) {
        throw VideoError(kErrorEncode, "The audio cannot be resampled: " + ffmpegReason(made));
    }
    if (made > 0 &&
        av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(converted->data), made) < made) {
        throw VideoError(kErrorEncode, "Out of memory while encoding the audio");
    }
}

void AudioEncoder::State::drain(const PacketSink& sink, bool all) {
    const AVCodecContext& c = *encoder;
    for (;;) {
        const int available = av_audio_fifo_size(fifo.get());
        if (available == 0 || (available < frameSize && !all)) return;
        const int take = std::min(available, frameSize);
        FramePtr frame = makeFrame();
        if (!frame) throw VideoError(kErrorEncode, "Out of memory while encoding the audio");
        frame->format = c.sample_fmt;
        frame->sample_rate = c.sample_rate;
        frame->nb_samples = wholeFrames ? frameSize : take;
        int result = av_channel_layout_copy(&frame->ch_layout, &c.ch_layout);
        if (result >= 0) result = av_frame_get_buffer(frame.get(), 0);
        if (result < 0) {
            throw VideoError(kErrorEncode, "The audio cannot be prepared: " + ffmpegReason(result));
        }
        if (frame->nb_samples > take) {
            av_samples_set_silence(frame->extended_data, take, frame->nb_samples - take,
                                   c.ch_layout.nb_channels, c.sample_fmt);
        }
        av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(frame->extended_data), take);
        // Encoders that prime themselves (MP3, AC-3) would give the first packets negative
        // times, and muxers shift every stream to make up for it, which breaks the video's
        // constant rate in AVI. Starting the count after the priming keeps all times positive.
        frame->pts = encoded + c.initial_padding;
        encoded += frame->nb_samples;
        encodeFrame(*encoder, frame.get(), sink, "audio");
    }
}

void AudioEncoder::write(const AudioView& block, std::int64_t timeMs, const PacketSink& sink) {
    State& s = *state_;
    const AudioHeader& h = block.header;
    if (h.sampleRate <= 0 || h.channels <= 0) return;
    if (!s.resampler || h.sampleRate != s.inRate || h.channels != s.inChannels) {
        s.setInput(h.sampleRate, h.channels);
    }
    const std::int64_t expected =
        static_cast<std::int64_t>(std::llround(static_cast<double>(timeMs) * s.inRate / 1000.0));
    const std::int64_t tolerance = static_cast<std::int64_t>(s.inRate) * kToleranceMs / 1000;
    const std::size_t frameBytes = static_cast<std::size_t>(h.channels) * sizeof(std::int16_t);
    const auto* samples = reinterpret_cast<const std::uint8_t*>(block.samples);
    std::int64_t count = block.sampleFrames;

    if (expected - s.fedIn > tolerance) {
        // A gap in the source: silence keeps the rest of the track at its time.
        std::vector<std::uint8_t> silence(static_cast<std::size_t>(s.inRate) * frameBytes / 10);
        std::int64_t missing = expected - s.fedIn;
        while (missing > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(
                missing, static_cast<std::int64_t>(silence.size() / frameBytes)));
            s.resample(silence.data(), n);
            missing -= n;
            s.drain(sink, false);
        }
        s.fedIn = expected;
    } else if (s.fedIn - expected > tolerance) {
        // An overlap: what was already placed is not placed twice.
        const std::int64_t skip = std::min(count, s.fedIn - expected);
        samples += static_cast<std::size_t>(skip) * frameBytes;
        count -= skip;
    }
    if (count > 0) {
        s.resample(samples, static_cast<int>(count));
        s.fedIn += count;
    }
    s.drain(sink, false);
}

void AudioEncoder::finish(const PacketSink& sink) {
    State& s = *state_;
    if (s.resampler) {
        // An encoder that keeps samples back and has no way to let them out at the end (WMA)
        // gets the same length of silence after the last samples.
        const bool flushes = (s.encoder->codec->capabilities & AV_CODEC_CAP_DELAY) != 0;
        const std::int64_t delay =
            flushes ? 0 : av_rescale(s.encoder->initial_padding, s.inRate, s.encoder->sample_rate);
        if (delay > 0) {
            std::vector<std::uint8_t> silence(static_cast<std::size_t>(delay) * s.inChannels *
                                              sizeof(std::int16_t));
            s.resample(silence.data(), static_cast<int>(delay));
        }
        s.resample(nullptr, 0);
    }
    s.drain(sink, true);
    encodeFrame(*s.encoder, nullptr, sink, "audio");
}

}  // namespace fw::video
