#include "input_index.h"

#include <algorithm>

#include "audio_sample_counter.h"
#include "ffmpeg_ptr.h"
#include "packet_pictures.h"
#include "parse_progress.h"
#include "video_index_build.h"

namespace fw::video {

namespace {

AVRational av(Rational r) {
    return AVRational{r.num, r.den};
}

}  // namespace

// Times round up to milliseconds and milliseconds down to ticks, so that a frame starting at t
// ticks is the one shown at every millisecond from ticksToMs(t) on, its own reported time
// included: a seek to the time a read reported for a frame lands on that frame.
std::int64_t ticksToMs(std::int64_t ticks, Rational timeBase) {
    return av_rescale_q_rnd(ticks, av(timeBase), AVRational{1, 1000}, AV_ROUND_UP);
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

int VideoIndex::keyBefore(int index) const {
    auto after = std::upper_bound(keyFrame.begin(), keyFrame.end(), index);
    return static_cast<int>(after - keyFrame.begin()) - 1;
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

std::int64_t AudioIndex::samplesPerTick() const {
    if (timeBase.num <= 0 || timeBase.den <= 0 || sampleRate <= 0) return 0;
    const std::int64_t scaled = std::int64_t{timeBase.num} * sampleRate;
    return scaled % timeBase.den == 0 ? scaled / timeBase.den : 0;
}

void AudioIndex::addPiece(std::int64_t pts, std::int64_t samples) {
    if (packetPts.empty()) firstPieceSamples = samples;
    const std::int64_t perTick = samplesPerTick();
    // sampleAt from the last stored piece gives this piece's samples exactly when it starts
    // where that one's samples, counted on, reach.
    const bool continues = perTick > 0 && !packetPts.empty() && pts >= packetPts.back() &&
                           (pts - packetPts.back()) * perTick == totalSamples - packetStart.back();
    if (!continues) {
        packetPts.push_back(pts);
        packetStart.push_back(totalSamples);
    }
    totalSamples += samples;
}

std::int64_t AudioIndex::seekTime(std::int64_t sample) const {
    if (packetPts.empty() || sample < firstPieceSamples) return -1;
    auto after = std::upper_bound(packetStart.begin(), packetStart.end(), sample);
    const size_t i = after == packetStart.begin() ? 0 : after - packetStart.begin() - 1;
    const std::int64_t perTick = samplesPerTick();
    if (perTick <= 0) return packetPts[i];
    const std::int64_t time = packetPts[i] + (sample - packetStart[i]) / perTick;
    // A piece that starts before this one ends (an overlap) holds the times from its start on.
    return i + 1 < packetPts.size() ? std::min(time, packetPts[i + 1] - 1) : time;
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
    // A file that opens with an index of all its packets was finished: its header's length holds.
    const int videoIndexEntries =
        videoStream >= 0 ? avformat_index_get_entries_count(format->streams[videoStream]) : 0;
    std::unique_ptr<AudioSampleCounter> audioSamples;
    if (audioStream >= 0)
        audioSamples = std::make_unique<AudioSampleCounter>(*format->streams[audioStream]);
    ParseProgress parsed(fileSize);
    int lastPercent = -1;
    auto report = [&](int percent) {
        if (percent != lastPercent && progress) progress(percent);
        lastPercent = percent;
    };
    report(0);
    PacketPtr packet = makePacket();
    int readErrors = 0;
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
        if (packet->stream_index == videoStream && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            // Empty chunks count too: they show the picture before them again.
            videoPackets.push_back({packet->pts, packet->dts, packet->duration, packet->pos,
                                    (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->size <= 0,
                                    inspectPacket(*format->streams[videoStream]->codecpar,
                                                  packet->data, packet->size)});
            video.bytes += std::max(packet->size, 0);
        } else if (packet->size > 0 && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            if (packet->stream_index == audioStream) audioSamples->add(*packet);
        }
        const int packetBytes = packet->size;
        av_packet_unref(packet.get());
        if (fileSize > 0 && format->pb) report(parsed.update(avio_tell(format->pb), packetBytes));
        if (keepGoing && !keepGoing()) return false;
    }
    if (videoStream >= 0) {
        const AVStream* stream = format->streams[videoStream];
        video.timeBase = {stream->time_base.num, stream->time_base.den};
        const auto stored = std::count_if(videoPackets.begin(), videoPackets.end(),
                                          [](const VideoPacket& p) { return !p.empty; });
        buildVideoIndex(stream, videoPackets, video, stored > 0 && videoIndexEntries >= stored);
    }
    if (audioSamples) audioSamples->finish(audio);
    report(100);
    return true;
}

}  // namespace fw::video
