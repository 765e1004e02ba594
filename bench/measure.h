#pragma once

#include <string>
#include <vector>

namespace fw::bench {

// A figure over the repeated runs: the median, which other work on the machine moves least, and
// the best (the smallest), which is what the job costs when nothing else gets in its way.
struct Figure {
    double median = 0;
    double best = 0;
};

Figure figureOf(std::vector<double> values);

// The 1-minute load average, as /proc/loadavg gives it ("?" when it cannot be read).
std::string loadAverage();

// Runs a shell command and returns its wall time in seconds, or a negative value on failure.
double timeCommand(const std::string& command);

}  // namespace fw::bench
