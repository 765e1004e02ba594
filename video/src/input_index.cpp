#include "input_index.h"

#include <algorithm>

#include "ffmpeg_ptr.h"

namespace fw::video {

namespace {

AVRational av(Rational r) {
    return AVRational{r.num, r.den};
}

struct VideoPacket {
    std::int64_t pts;
    std::int64_t dts;
    std::int64_t duration;
    bool key;
};

// Frames without any timestamp follow the one before them by one frame duration.
void fillMissingTimes(std::vector<VideoPacket>& packets, std::int64_t frameDuration) {
    std::int64_t previous = AV_NOPTS_VALUE;
    for (auto& p : packets) {
        if (p.pts == AV_NOPTS_VALUE)
            p.pts = previous == AV_NOPTS_VALUE ? 0 : previous + frameDuration;
        previous = p.pts;
    }
}

std::int64_t typicalFrameDuration(const AVStream* stream, const std::vector<VideoPacket>& packets) {
    const AVRational rates[] = {stream->avg_frame_rate, stream->r_frame_rate};
    for (AVRational rate : rates) {
        if (rate.num > 0 && rate.den > 0) {
            const std::int64_t ticks = av_rescale_q(1, av_inv_q(rate), stream->time_base);
            if (ticks > 0) return ticks;
        }
    }
    for (const auto& p : packets)
        if (p.duration > 0) return p.duration;
    return 1;
}

void finishVideo(const AVStream* stream, std::vector<VideoPacket>& packets, VideoIndex& video) {
    const std::int64_t frameDuration = typicalFrameDuration(stream, packets);
    fillMissingTimes(packets, frameDuration);
    video.framePts.clear();
    video.keyPts.clear();
    video.keySeek.clear();
    std::vector<std::pair<std::int64_t, std::int64_t>> keys;
    for (const auto& p : packets) {
        video.framePts.push_back(p.pts);
        if (p.key)
            keys.emplace_back(p.pts, p.dts != AV_NOPTS_VALUE ? std::min(p.dts, p.pts) : p.pts);
    }
    std::sort(video.framePts.begin(), video.framePts.end());
    std::sort(keys.begin(), keys.end());
    for (const auto& [pts, seek] : keys) {
        video.keyPts.push_back(pts);
        video.keySeek.push_back(seek);
    }
    // The last frame lasts as long as its packet says, else as long as a typical frame.
    std::int64_t lastDuration = 0;
    std::int64_t lastPts = AV_NOPTS_VALUE;
    for (const auto& p : packets) {
        if (lastPts == AV_NOPTS_VALUE || p.pts >= lastPts) {
            lastPts = p.pts;
            lastDuration = p.duration;
        }
    }
    video.lastDuration = lastDuration > 0 ? lastDuration : frameDuration;
}

}  // namespace

// Both directions round down, so that a frame starting at t ticks is the one shown at every
// millisecond from ticksToMs(t) on: the two conversions agree on which frame a time falls in.
std::int64_t ticksToMs(std::int64_t ticks, Rational timeBase) {
    return av_rescale_q_rnd(ticks, av(timeBase), AVRational{1, 1000}, AV_ROUND_DOWN);
}

std::int64_t msToTicks(std::int64_t ms, Rational timeBase) {
    return av_rescale_q_rnd(ms, AVRational{1, 1000}, av(timeBase), AV_ROUND_DOWN);
}

int VideoIndex::frameAt(std::int64_t pts) const {
    if (framePts.empty()) return -1;
    auto after = std::upper_bound(framePts.begin(), framePts.end(), pts);
    if (after == framePts.begin()) return 0;
    return static_cast<int>(after - framePts.begin()) - 1;
}

std::int64_t VideoIndex::frameEnd(int index) const {
    if (index + 1 < static_cast<int>(framePts.size())) return framePts[index + 1];
    return framePts.back() + lastDuration;
}

int VideoIndex::keyBefore(std::int64_t pts) const {
    auto after = std::upper_bound(keyPts.begin(), keyPts.end(), pts);
    return static_cast<int>(after - keyPts.begin()) - 1;
}

std::int64_t AudioIndex::sampleAt(std::int64_t pts) const {
    const AVRational toSamples{1, sampleRate};
    if (packetPts.empty()) return 0;
    auto after = std::upper_bound(packetPts.begin(), packetPts.end(), pts);
    if (after == packetPts.begin())
        return av_rescale_q(pts - packetPts.front(), av(timeBase), toSamples);
    const size_t i = static_cast<size_t>(after - packetPts.begin()) - 1;
    return packetStart[i] + av_rescale_q(pts - packetPts[i], av(timeBase), toSamples);
}

int AudioIndex::packetHolding(std::int64_t sample) const {
    auto after = std::upper_bound(packetStart.begin(), packetStart.end(), sample);
    if (after == packetStart.begin()) return 0;
    return static_cast<int>(after - packetStart.begin()) - 1;
}

bool scanPackets(AVFormatContext* format, int videoStream, int audioStream, VideoIndex& video,
                 AudioIndex& audio, const std::function<void(int)>& progress,
                 const std::function<bool()>& keepGoing) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        format->streams[i]->discard =
            index == videoStream || index == audioStream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    const std::int64_t fileSize = format->pb ? avio_size(format->pb) : -1;
    std::vector<VideoPacket> videoPackets;
    AVStream* audioStreamPtr = audioStream >= 0 ? format->streams[audioStream] : nullptr;
    std::vector<std::pair<std::int64_t, std::int64_t>> audioPackets;  // pts, samples
    int lastPercent = -1;
    auto report = [&](int percent) {
        if (percent != lastPercent && progress) progress(percent);
        lastPercent = percent;
    };
    report(0);
    PacketPtr packet = makePacket();
    int readErrors = 0;
    std::int64_t audioNext = AV_NOPTS_VALUE;  // where the next audio packet should start
    for (;;) {
        const int code = av_read_frame(format, packet.get());
        if (code == AVERROR(EAGAIN)) continue;
        if (code < 0) {
            // Damaged files: go on past errors until the end of the file is reached.
            if (code == AVERROR_EOF || (format->pb && avio_feof(format->pb)) || ++readErrors > 32)
                break;
            continue;
        }
        readErrors = 0;
        if (packet->size > 0 && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            if (packet->stream_index == videoStream) {
                videoPackets.push_back({packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts,
                                        packet->dts, packet->duration,
                                        (packet->flags & AV_PKT_FLAG_KEY) != 0});
                video.bytes += packet->size;
            } else if (packet->stream_index == audioStream) {
                const AVCodecParameters* par = audioStreamPtr->codecpar;
                std::int64_t samples =
                    av_get_audio_frame_duration2(const_cast<AVCodecParameters*>(par), packet->size);
                if (samples <= 0 && packet->duration > 0)
                    samples = av_rescale_q(packet->duration, audioStreamPtr->time_base,
                                           AVRational{1, par->sample_rate});
                std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
                if (pts == AV_NOPTS_VALUE) pts = audioNext == AV_NOPTS_VALUE ? 0 : audioNext;
                audioPackets.emplace_back(pts, std::max<std::int64_t>(samples, 0));
                audioNext = pts + av_rescale_q(samples, AVRational{1, par->sample_rate},
                                               audioStreamPtr->time_base);
                audio.bytes += packet->size;
            }
        }
        av_packet_unref(packet.get());
        if (fileSize > 0 && format->pb) {
            const std::int64_t at = avio_tell(format->pb);
            report(static_cast<int>(std::clamp<std::int64_t>(at * 100 / fileSize, 0, 99)));
        }
        if (keepGoing && !keepGoing()) return false;
    }
    if (videoStream >= 0) {
        const AVStream* stream = format->streams[videoStream];
        video.timeBase = {stream->time_base.num, stream->time_base.den};
        finishVideo(stream, videoPackets, video);
    }
    if (audioStreamPtr) {
        audio.timeBase = {audioStreamPtr->time_base.num, audioStreamPtr->time_base.den};
        audio.sampleRate = audioStreamPtr->codecpar->sample_rate;
        // Packets in order of presentation; each one's first sample follows the one before.
        std::stable_sort(audioPackets.begin(), audioPackets.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        audio.packetPts.clear();
        audio.packetStart.clear();
        std::int64_t total = 0;
        for (const auto& [pts, samples] : audioPackets) {
            audio.packetPts.push_back(pts);
            audio.packetStart.push_back(total);
            total += samples;
        }
        audio.totalSamples = total;
    }
    report(100);
    return true;
}

}  // namespace fw::video
