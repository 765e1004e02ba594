/*
 * Copies a source's video frames and audio blocks into an output, each step reading whichever
 * stream lags behind by position. It also reports the share of the copy that is done. copyStreams
 * drives the loop. copyPercent turns the source's positions and lengths into the value that
 * copyStreams hands to the progress hook once per step.
 */
#include "convert/copy_loop.h"

#include <cmath>
#include <utility>

namespace fw::convert {

int copyPercent(std::int64_t audioPos, std::int64_t videoPos, std::int64_t audioLength,
                std::int64_t videoLength) {
    const std::int64_t total = audioLength + videoLength;
    if (total <= 0) return 0;
    // The sum is multiplied by 100 in 64 bits before the division. Example: positions 500 and 1500
    // over lengths 2000 and 2000 give 200000 / 4000 = 50.
    double percent = static_cast<double>((audioPos + videoPos) * 100) / static_cast<double>(total);
    // Clamping keeps the result in the progress bar's 0..100 whatever positions the source
    // reports.
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    // The default rounding mode rounds halves to even, as the progress bar expects.
    return static_cast<int>(std::nearbyint(percent));
}

CopyEnd copyStreams(video::VideoFile& in, video::VideoFile& out, const CopyOptions& options,
                    const CopyHooks& hooks) {
    auto stopRequested = [&] { return hooks.stopRequested && hooks.stopRequested(); };
    auto ending = [&] { return hooks.ending && hooks.ending(); };
    bool videoFinished = false;
    bool audioFinished = false;
    for (;;) {
        // The events of the last step may have closed the window, and with it both files.
        if (ending()) return CopyEnd::Ended;
        if (stopRequested()) return CopyEnd::Stopped;

        std::int64_t v = in.VideoPosition();
        if (v > options.stopTime) videoFinished = true;
        std::int64_t a = in.AudioPosition();
        if (a > options.stopTime) audioFinished = true;

        v = in.VideoPosition();
        a = in.AudioPosition();
        // Ties go to video, and once audio is finished video is always read. Example: with v = 40
        // and a = 40 a frame is read. If v then reads 80, the re-read below finds v > a, and an
        // audio block follows in the same step.
        if (!videoFinished && (v <= a || audioFinished)) {
            video::Bytes frame = in.ReadVideoFrame();
            if (frame.empty()) {
                videoFinished = true;
            } else if (!options.windowsMedia || options.convertVideo) {
                // For Windows Media output, a stream not being converted is still read, so its
                // position advances, but it is dropped.
                out.WriteVideoFrame(std::move(frame));
            }
        }

        v = in.VideoPosition();
        a = in.AudioPosition();
        if (!audioFinished && (v > a || videoFinished)) {
            video::Bytes block = in.ReadAudio(kAudioBlockSize);
            if (block.empty()) {
                audioFinished = true;
            } else if (!options.windowsMedia || options.convertAudio) {
                out.WriteAudio(std::move(block));
            }
        }

        const std::int64_t videoLength = in.VideoLength();
        const std::int64_t audioLength = in.AudioLength();
        v = in.VideoPosition();
        a = in.AudioPosition();
        if (hooks.progress) hooks.progress(copyPercent(a, v, audioLength, videoLength));

        // A stop seen here ends the run too, not just this file.
        if (stopRequested()) return CopyEnd::Stopped;
        if (videoFinished && audioFinished) return CopyEnd::Finished;

        if (hooks.doEvents) hooks.doEvents();
    }
}

}  // namespace fw::convert
