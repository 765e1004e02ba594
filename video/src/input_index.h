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
    // 1 for a frame that shows the picture before it again (an empty AVI chunk): the decoder
    // gives no picture for it.
    std::vector<std::uint8_t> repeats;
    std::int64_t lastDuration = 0;  // how long the last frame is shown
    // Key frames, ascending: the frame whose picture the decoder gives first when it starts
    // there, the timestamp to seek to, and how its packet is known again after a seek: its byte
    // position (-1 when unknown) and its own presentation time (INT64_MIN when it has none).
    std::vector<int> keyFrame;
    std::vector<std::int64_t> keySeek;
    std::vector<std::int64_t> keyPos;
    std::vector<std::int64_t> keyPts;
    std::int64_t bytes = 0;

    bool empty() const { return framePts.empty(); }
    int count() const { return static_cast<int>(framePts.size()); }
    std::int64_t start() const { return framePts.empty() ? 0 : framePts.front(); }
    std::int64_t end() const { return framePts.empty() ? 0 : framePts.back() + lastDuration; }
    // Index of the frame shown at `pts` (the last one starting at or before it; 0 before the
    // first); -1 without frames.
    int frameAt(std::int64_t pts) const;
    // When frame `index` stops being shown.
    std::int64_t frameEnd(int index) const;
    bool repeatsPicture(int index) const { return repeats[static_cast<size_t>(index)] != 0; }
    // Index into keyFrame of the last key frame at or before frame `index`; -1 when there is none.
    int keyBefore(int index) const;
};

struct AudioIndex {
    Rational timeBase;
    int sampleRate = 0;
    // The stream in pieces, ascending: its packets, or for codecs counted by decoding the frames
    // the decoder gives (see AudioSampleCounter), with the first sample of each, from 0. Where
    // the time base counts whole samples, a piece that goes on exactly where the one before it
    // ends is not stored: the one before tells its samples as well (PCM, for one, would
    // otherwise take a piece for every few thousand samples).
    std::vector<std::int64_t> packetPts;
    std::vector<std::int64_t> packetStart;
    std::int64_t firstPieceSamples = 0;  // the first piece as added, before any merging
    std::int64_t totalSamples = 0;
    std::int64_t bytes = 0;

    bool empty() const { return packetPts.empty(); }
    std::int64_t start() const { return packetPts.empty() ? 0 : packetPts.front(); }
    // Adds the next piece in order of presentation: it starts at `pts` and holds `samples`.
    // Set the time base and the rate first.
    void addPiece(std::int64_t pts, std::int64_t samples);
    // The sample number (from the stream's start) of audio presented at `pts`.
    std::int64_t sampleAt(std::int64_t pts) const;
    // The time to seek to for sample `sample`: the start of the piece holding it, or within
    // merged pieces, the time of the sample itself. -1 when it lies in the first piece.
    std::int64_t seekTime(std::int64_t sample) const;

  private:
    // Samples per tick of the time base when that is a whole number, else 0: pieces merge only
    // where ticks convert to samples exactly.
    std::int64_t samplesPerTick() const;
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
