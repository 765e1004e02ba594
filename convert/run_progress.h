#pragma once

// The figures the status bar shows once a second while a file is converted.

#include <chrono>
#include <string>

namespace fw::convert {

// A time span as "hh:mm:ss", two digits each; a span of a day or more shows its part within the
// day, a negative span (the clock put back) shows as zero.
std::string FormatHms(std::chrono::milliseconds span);

struct ProgressTexts {
    std::string elapsed;    // "Elapsed: hh:mm:ss"
    std::string remaining;  // "Remaining: hh:mm:ss"
    std::string done;       // "Complite over: N%"
};

// The texts for a file begun `elapsed` ago that is `percent` done. The remaining time assumes a
// constant rate, elapsed x (100 - percent) / percent; at 0 percent nothing can be told yet and it
// shows as zero.
ProgressTexts MakeProgressTexts(std::chrono::milliseconds elapsed, int percent);

}  // namespace fw::convert
