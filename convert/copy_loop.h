#pragma once

#include <cstdint>
#include <functional>

#include "video/video_file.h"

namespace fw::convert {

// The block size the conversion asks the source for on every audio read.
inline constexpr int kAudioBlockSize = 2304;

struct CopyOptions {
    double stopTime = 0;        // ms; a stream whose position passes it counts as finished
    bool windowsMedia = false;  // Windows Media output drops what is not converted itself
    bool convertVideo = true;
    bool convertAudio = true;
};

// What the loop asks of its window at its fixed points. Every member may be left empty.
struct CopyHooks {
    std::function<bool()> stopRequested;        // polled at the start and the end of every step
    std::function<void(int percent)> progress;  // the progress bar, 0..100, once per step
    std::function<void()> doEvents;             // lets pending window events run, once per step
    // True once the window unloaded or the program is ending. Asked before every step, so right
    // after every doEvents, and before the stop; the loop then leaves without touching either
    // file again, since the unload may have closed and released both.
    std::function<bool()> ending;
};

enum class CopyEnd {
    Finished,  // both streams passed the stop time or ended
    Stopped,   // a stop was requested; the caller ends the whole run, leaving the file as written
    Ended,     // the window or the program ended; the caller returns at once, touching nothing
};

// The file's share of the copy that is done, from the positions and lengths of the source:
// (a + v) * 100 / (audio length + video length), capped at 100, rounded half to even. Computed in
// 64 bits, so long sources with both streams do not overflow; lengths that add up to nothing
// give 0.
int copyPercent(std::int64_t audioPos, std::int64_t videoPos, std::int64_t audioLength,
                std::int64_t videoLength);

// Copies frames and audio blocks from `in` to `out`, interleaved by position, until both streams
// pass `options.stopTime` or end, or a stop is requested, or the window or program ends. The
// source is expected to be positioned already and the output to be created.
CopyEnd copyStreams(video::VideoFile& in, video::VideoFile& out, const CopyOptions& options,
                    const CopyHooks& hooks);

}  // namespace fw::convert
