#pragma once

// How the video component's answers about a source are combined before the source is converted.

#include <cstdint>
#include <string>

#include "video/video_file.h"

namespace fw::sources {

// The three format tests, all asked in order, the last that accepts the file deciding: 0 AVI
// family, 1 MPEG, 2 ASF; -1 when none accepts it.
std::int16_t FormatTestResult(video::VideoFile& file, const std::string& path);

// Length and rate of an opened source: the video's when it has video, else the audio's length
// and a rate of 1.
struct SourceMeasure {
    double duration = 0;
    double frameRate = 0;
};
SourceMeasure MeasureSource(video::VideoFile& file);

// A parsing percent as the progress bar shows it: at most 100, never below 0.
int ParsingProgress(int percent);

}  // namespace fw::sources
