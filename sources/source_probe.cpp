/*
 * Combines the video component's answers about a source: which format test accepts it, its length
 * and rate, and a progress percent held within 0 to 100.
 */
#include "sources/source_probe.h"

#include <algorithm>

namespace fw::sources {

std::int16_t FormatTestResult(video::VideoFile& file, const std::string& path) {
    std::int16_t type = -1;
    // Every test runs even after one accepts, so a file that passes the first and the third gives
    // 2.
    if (file.TestFormat1(path)) type = 0;
    if (file.TestFormat2(path)) type = 1;
    if (file.TestFormat3(path)) type = 2;
    return type;
}

SourceMeasure MeasureSource(video::VideoFile& file) {
    SourceMeasure measure;
    if (file.HasVideo()) {
        measure.duration = static_cast<double>(file.VideoLength());
        measure.frameRate = file.FrameRate();
    } else {
        measure.duration = static_cast<double>(file.AudioLength());
        measure.frameRate = 1.0;
    }
    return measure;
}

int ParsingProgress(int percent) {
    // For example, 130 shows as 100 and -5 as 0.
    return std::clamp(percent, 0, 100);
}

}  // namespace fw::sources
