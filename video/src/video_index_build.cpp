#include "video_index_build.h"

#include <algorithm>
#include <numeric>

#include "ffmpeg_ptr.h"

namespace fw::video {

namespace {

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

// About 11 hours of an unchanged screen at 25 frames per second.
constexpr std::int64_t kMaxEmptyChunks = 1000000;

bool known(std::int64_t t) {
    return t != AV_NOPTS_VALUE;
}

// One frame in the order the file stores it.
struct Slot {
    std::int64_t time = 0;  // when it is shown
    size_t packet = 0;
    bool repeat = false;       // shows the picture before it again: the decoder gives nothing
    bool placeholder = false;  // a packed stream's slot for the reference held back before it
};

// When each packet's picture is shown. Containers that keep presentation times give them; AVI
// keeps only the order of decoding, and MPEG program streams leave some out. A codec that
// reorders shows each B-frame as soon as it is decoded and each reference picture when the next
// reference is decoded, which gives the missing times from the decoding times.
std::vector<std::int64_t> presentationTimes(const std::vector<VideoPacket>& packets,
                                            std::int64_t frameDuration, bool reorders,
                                            bool decodeTimesOnly) {
    const size_t n = packets.size();
    std::vector<std::int64_t> times(n);
    std::int64_t previous = AV_NOPTS_VALUE;
    for (size_t i = 0; i < n; ++i) {
        const VideoPacket& p = packets[i];
        std::int64_t t = known(p.pts) ? p.pts : p.dts;
        if (!known(t)) t = known(previous) ? previous + frameDuration : 0;
        times[i] = previous = t;
    }
    if (!reorders) return times;
    auto isReference = [&](size_t i) {
        const VideoPacket& p = packets[i];
        return !p.empty && !p.pictures.notCoded && !p.pictures.bFrame;
    };
    std::vector<size_t> nextReference(n, n);  // the first reference after each packet
    for (size_t i = n; i-- > 1;) nextReference[i - 1] = isReference(i) ? i : nextReference[i];
    std::int64_t latest = AV_NOPTS_VALUE;
    std::vector<size_t> lastReferences;
    for (size_t i = 0; i < n; ++i) {
        if (!isReference(i) || (known(packets[i].pts) && !decodeTimesOnly)) {
            latest = known(latest) ? std::max(latest, times[i]) : times[i];
            continue;
        }
        const size_t next = nextReference[i];
        if (next < n && known(packets[next].dts)) {
            times[i] = packets[next].dts;
            latest = known(latest) ? std::max(latest, times[i]) : times[i];
        } else {
            lastReferences.push_back(i);
        }
    }
    // References with no reference after them are shown after everything else.
    for (size_t i : lastReferences) {
        times[i] = (known(latest) ? latest : times[i]) + frameDuration;
        latest = times[i];
    }
    if (decodeTimesOnly) {
        // Decoding times are the file's own clock: the first picture is shown at the first one.
        std::int64_t firstDecode = AV_NOPTS_VALUE;
        for (const auto& p : packets)
            if (known(p.dts))
                firstDecode = known(firstDecode) ? std::min(firstDecode, p.dts) : p.dts;
        if (known(firstDecode)) {
            const std::int64_t shift = firstDecode - *std::min_element(times.begin(), times.end());
            for (auto& t : times) t += shift;
        }
    }
    return times;
}

// AVI readers skip empty chunks but count them in the decoding times: each gap of whole frames
// between two packets, and each frame the header counts after the last packet, was an empty
// chunk.
void fillEmptyChunks(const AVStream* stream, std::vector<VideoPacket>& packets,
                     std::int64_t frameDuration, bool lengthFromHeader) {
    std::vector<VideoPacket> filled;
    filled.reserve(packets.size());
    // A damaged file's times may jump by billions of frames: past this many empty chunks the
    // gaps are taken for damage, not for an unchanged screen.
    std::int64_t budget = kMaxEmptyChunks;
    auto empty = [&](std::int64_t dts) {
        --budget;
        return VideoPacket{AV_NOPTS_VALUE, dts, 0, -1, false, true, PacketPictures{}};
    };
    std::int64_t first = AV_NOPTS_VALUE;
    std::int64_t previous = AV_NOPTS_VALUE;
    for (const VideoPacket& p : packets) {
        if (known(p.dts) && known(previous)) {
            const std::int64_t frames = (p.dts - previous + frameDuration / 2) / frameDuration;
            if (frames - 1 <= budget)
                for (std::int64_t k = 1; k < frames; ++k)
                    filled.push_back(empty(previous + k * frameDuration));
        }
        if (known(p.dts)) {
            previous = known(previous) ? std::max(previous, p.dts) : p.dts;
            if (!known(first)) first = p.dts;
        }
        filled.push_back(p);
    }
    if (lengthFromHeader && stream->nb_frames > 0 && known(first) && known(previous)) {
        const std::int64_t counted = (previous - first) / frameDuration + 1;
        const std::int64_t missing = stream->nb_frames - counted;
        if (missing <= budget)
            for (std::int64_t k = 1; k <= missing; ++k)
                filled.push_back(empty(previous + k * frameDuration));
    }
    packets = std::move(filled);
}

// A lone MPEG-4 picture is a placeholder when its header says it is not coded: the decoder
// gives nothing for it. Its header is read at the time resolution of the VOL header before it.
void findUncodedPictures(const AVStream* stream, std::vector<VideoPacket>& packets) {
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_id != AV_CODEC_ID_MPEG4) return;
    int resolution = mpeg4TimeResolution(par->extradata, par->extradata_size);
    for (VideoPacket& p : packets) {
        PacketPictures& pictures = p.pictures;
        if (pictures.vopTimeResolution > 0) resolution = pictures.vopTimeResolution;
        if (resolution <= 0 || p.empty || pictures.vopHeaderBytes == 0) continue;
        if (pictures.pictures > 1) continue;
        pictures.notCoded = !mpeg4PictureCoded(pictures, resolution);
        pictures.pictures = pictures.notCoded ? 0 : 1;
        if (pictures.notCoded) pictures.intra = false;
    }
}

}  // namespace

void buildVideoIndex(const AVStream* stream, std::vector<VideoPacket>& packets, VideoIndex& video,
                     bool lengthFromHeader) {
    video.framePts.clear();
    video.repeats.clear();
    video.keyFrame.clear();
    video.keySeek.clear();
    video.keyPos.clear();
    video.keyPts.clear();
    video.lastDuration = 0;
    if (packets.empty()) return;
    const std::int64_t frameDuration = typicalFrameDuration(stream, packets);
    findUncodedPictures(stream, packets);

    bool packed = false;
    bool anyBFrame = false;
    bool decodeTimesOnly = true;  // no packet tells a presentation time of its own
    bool intraKnown = false;
    bool everyPictureKey = true;
    for (const auto& p : packets) {
        packed = packed || p.pictures.pictures >= 2;
        anyBFrame = anyBFrame || p.pictures.bFrame;
        if (known(p.pts) && known(p.dts) && p.pts != p.dts) decodeTimesOnly = false;
        intraKnown = intraKnown || p.pictures.knowsIntra;
        if (!p.empty && !p.pictures.notCoded && !p.key) everyPictureKey = false;
    }
    // A packed stream stores one picture to show per packet, in display order.
    const bool reorders = anyBFrame && !packed;
    // Decoding times that count frames (AVI's clock ticks once a frame) tell where chunks were
    // empty; finer clocks (variable frame rates in other containers) do not.
    if (decodeTimesOnly && !reorders && frameDuration == 1)
        fillEmptyChunks(stream, packets, frameDuration, lengthFromHeader);
    const std::vector<std::int64_t> times =
        presentationTimes(packets, frameDuration, reorders, decodeTimesOnly);

    // Key frames: decoding may start there. An AVI index that calls every frame of a codec that
    // stores differences a key frame says nothing; the packet's bytes tell where the codec lets
    // them, else only the first frame is trusted.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    const bool intraOnly = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    const bool trustOnlyFirst = everyPictureKey && !intraOnly && !intraKnown;
    auto usableKey = [&](const VideoPacket& p) {
        if (!p.key || p.empty || p.pictures.notCoded) return false;
        return !p.pictures.knowsIntra || p.pictures.intra;
    };

    // Frames before the first key frame, and those shown before it, cannot be decoded.
    size_t firstKey = 0;
    while (firstKey < packets.size() && !usableKey(packets[firstKey])) ++firstKey;
    if (firstKey == packets.size()) firstKey = 0;  // no key frame at all: take what decodes
    std::vector<Slot> slots;
    for (size_t i = firstKey; i < packets.size(); ++i) {
        if (times[i] < times[firstKey]) continue;
        const VideoPacket& p = packets[i];
        Slot slot;
        slot.time = times[i];
        slot.packet = i;
        if (p.empty)
            slot.repeat = true;
        else if (p.pictures.notCoded)
            (packed ? slot.placeholder : slot.repeat) = true;
        slots.push_back(slot);
    }
    std::vector<size_t> order(slots.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return slots[a].time < slots[b].time; });
    std::vector<int> displayIndex(slots.size());
    for (size_t d = 0; d < order.size(); ++d) {
        const Slot& slot = slots[order[d]];
        displayIndex[order[d]] = static_cast<int>(d);
        video.framePts.push_back(slot.time);
        video.repeats.push_back(slot.repeat ? 1 : 0);
    }

    std::vector<size_t> nextPlaceholder(slots.size(), slots.size());
    for (size_t s = slots.size(); s-- > 1;)
        nextPlaceholder[s - 1] = slots[s].placeholder ? s : nextPlaceholder[s];
    std::vector<std::pair<int, size_t>> keys;  // display index, packet
    for (size_t s = 0; s < slots.size(); ++s) {
        const VideoPacket& p = packets[slots[s].packet];
        if (!usableKey(p)) continue;
        int anchor = displayIndex[s];
        if (packed && p.pictures.pictures >= 2) {
            // Its reference picture is shown in the next placeholder's slot.
            const size_t next = nextPlaceholder[s];
            if (next == slots.size()) continue;
            anchor = displayIndex[next];
        }
        keys.emplace_back(anchor, slots[s].packet);
        if (trustOnlyFirst) break;
    }
    std::sort(keys.begin(), keys.end());
    for (const auto& [anchor, packet] : keys) {
        const VideoPacket& p = packets[packet];
        video.keyFrame.push_back(anchor);
        video.keySeek.push_back(known(p.dts) ? p.dts : known(p.pts) ? p.pts : times[packet]);
        video.keyPos.push_back(p.pos);
        video.keyPts.push_back(p.pts);
    }

    // The last frame lasts as long as its packet says, else as long as a typical frame.
    const VideoPacket& last = packets[slots.empty() ? 0 : slots[order.back()].packet];
    video.lastDuration = last.duration > 0 ? last.duration : frameDuration;
}

}  // namespace fw::video
