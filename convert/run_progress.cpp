/*
 * Turns a file's elapsed time and percent done into the three status-bar texts: FormatHms writes
 * the clock form, and MakeProgressTexts estimates the remaining time from the two figures.
 */
#include "convert/run_progress.h"

#include <cmath>
#include <cstdio>

namespace fw::convert {

std::string FormatHms(std::chrono::milliseconds span) {
    using namespace std::chrono;
    if (span.count() < 0) span = milliseconds{0};
    // Whole seconds, rounded to the nearest, as a date value formats.
    long long seconds = (span.count() + 500) / 1000;
    // Rounding comes before the modulus, so 86 399 600 ms becomes 86 400 s and shows 00:00:00.
    seconds %= 24 * 60 * 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

ProgressTexts MakeProgressTexts(std::chrono::milliseconds elapsed, int percent) {
    std::chrono::milliseconds remaining{0};
    if (percent > 0) {
        // Example: 30 s elapsed at 25 percent gives 30000 × 75 / 25 = 90000 ms, "00:01:30"; above
        // 100 percent the result is negative and shows as zero.
        const double ms =
            static_cast<double>(elapsed.count()) * (100.0 - percent) / static_cast<double>(percent);
        remaining = std::chrono::milliseconds{static_cast<long long>(std::llround(ms))};
    }
    return {"Elapsed: " + FormatHms(elapsed), "Remaining: " + FormatHms(remaining),
            "Complite over: " + std::to_string(percent) + "%"};
}

}  // namespace fw::convert
