/*
 * Converts decoded audio frames to packed signed 16-bit samples at a fixed rate and channel count,
 * appended to a caller's byte vector. Each convert runs setUp, which builds a resampler on the
 * first frame and again only when the format, rate or layout changes. It then sizes the vector by
 * an upper bound and trims it to the samples made.
 */
#include "pcm_converter.h"

#include "ffmpeg_ptr.h"
#include "video/video_error.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace fw::video {

struct PcmConverter::State {
    int sampleRate = 0;
    AVChannelLayout outLayout{};
    SwrPtr swr;
    // What the resampler was set up for; a change in the stream sets it up again.
    int inFormat = -1;
    int inRate = 0;
    AVChannelLayout inLayout{};

    ~State() {
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&inLayout);
    }

    void setUp(const AVFrame& frame) {
        AVChannelLayout layout{};
        // Without a known order or count, the default layout is used for the frame's count, or for
        // the output count when the frame has none.
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
            av_channel_layout_default(&layout, frame.ch_layout.nb_channels > 0
                                                   ? frame.ch_layout.nb_channels
                                                   : outLayout.nb_channels);
        else
            av_channel_layout_copy(&layout, &frame.ch_layout);
        // Unchanged input keeps the current resampler and its state across frames.
        if (swr && inFormat == frame.format && inRate == frame.sample_rate &&
            av_channel_layout_compare(&layout, &inLayout) == 0) {
            av_channel_layout_uninit(&layout);
            return;
        }
        SwrContext* raw = nullptr;
        int code = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &layout,
                                       static_cast<AVSampleFormat>(frame.format), frame.sample_rate,
                                       0, nullptr);
        // Owned at once, so a failed init still frees it.
        SwrPtr fresh(raw);
        if (code >= 0) code = swr_init(fresh.get());
        if (code < 0) {
            av_channel_layout_uninit(&layout);
            throw VideoError(kErrorGeneric,
                             "The audio cannot be converted to 16-bit PCM: " + ffmpegReason(code));
        }
        swr = std::move(fresh);
        inFormat = frame.format;
        inRate = frame.sample_rate;
        av_channel_layout_uninit(&inLayout);
        // inLayout takes over the copy, so it is not uninitialised here.
        inLayout = layout;
    }
};

PcmConverter::PcmConverter(int sampleRate, int channels) : state_(std::make_unique<State>()) {
    state_->sampleRate = sampleRate;
    av_channel_layout_default(&state_->outLayout, channels);
}

PcmConverter::~PcmConverter() = default;

int PcmConverter::convert(const AVFrame& frame, std::vector<std::uint8_t>& out) {
    if (frame.nb_samples <= 0 || frame.sample_rate <= 0) return 0;
    State& s = *state_;
    s.setUp(frame);
    const int capacity = swr_get_out_samples(s.swr.get(), frame.nb_samples);
    if (capacity <= 0) return 0;
    // Bytes per output sample frame: two bytes per channel, 4 for stereo.
    const int frameBytes = 2 * s.outLayout.nb_channels;
    const size_t before = out.size();
    out.resize(before + static_cast<size_t>(capacity) * frameBytes);
    std::uint8_t* target = out.data() + before;
    const int made =
        swr_convert(s.swr.get(), &target, capacity,
                    const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    // Trim to what was written; a negative error result counts as none.
    out.resize(before + static_cast<size_t>(made > 0 ? made : 0) * frameBytes);
    return made > 0 ? made : 0;
}

}  // namespace fw::video
