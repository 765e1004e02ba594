#pragma once

// What one pass over a file's packets learns about its video and audio streams: every frame's
// presentation time, the key frames to seek to, every audio packet's first sample. Times are in
// the stream's own time base unless a name says otherwise.

#include <cstdint>
#include <functional>
#include <vector>

struct AVFormatContext;

namespace fw::video {

struct Rational {
    int num = 0;
    int den = 1;
};

struct VideoIndex {
    Rational timeBase;
    std::vector<std::int64_t> framePts;  // presentation times of all frames, ascending
    std::int64_t lastDuration = 0;       // how long the last frame is shown
    std::vector<std::int64_t> keyPts;    // presentation times of key frames, ascending
    std::vector<std::int64_t> keySeek;   // the timestamp to seek to for each key frame
    std::int64_t bytes = 0;

    bool empty() const { return framePts.empty(); }
    std::int64_t start() const { return framePts.empty() ? 0 : framePts.front(); }
    std::int64_t end() const { return framePts.empty() ? 0 : framePts.back() + lastDuration; }
    // Index of the frame shown at `pts` (the last one starting at or before it; 0 before the
    // first); -1 without frames.
    int frameAt(std::int64_t pts) const;
    // When frame `index` stops being shown.
    std::int64_t frameEnd(int index) const;
    // Index into keyPts of the last key frame at or before `pts`; -1 when there is none.
    int keyBefore(std::int64_t pts) const;
};

struct AudioIndex {
    Rational timeBase;
    int sampleRate = 0;
    std::vector<std::int64_t> packetPts;    // ascending
    std::vector<std::int64_t> packetStart;  // first sample of each packet, from 0
    std::int64_t totalSamples = 0;
    std::int64_t bytes = 0;

    bool empty() const { return packetPts.empty(); }
    std::int64_t start() const { return packetPts.empty() ? 0 : packetPts.front(); }
    // The sample number (from the stream's start) of audio presented at `pts`.
    std::int64_t sampleAt(std::int64_t pts) const;
    // Index of the packet holding sample `sample`.
    int packetHolding(std::int64_t sample) const;
};

// Reads every packet of `format` once and fills the indexes of the chosen streams (-1: none).
// `progress` gets the percent of bytes read whenever it changes; scanning stops early (and
// returns false) when `keepGoing` answers false.
bool scanPackets(AVFormatContext* format, int videoStream, int audioStream, VideoIndex& video,
                 AudioIndex& audio, const std::function<void(int)>& progress,
                 const std::function<bool()>& keepGoing);

// Milliseconds of `ticks` in `timeBase`, and back.
std::int64_t ticksToMs(std::int64_t ticks, Rational timeBase);
std::int64_t msToTicks(std::int64_t ms, Rational timeBase);

}  // namespace fw::video
