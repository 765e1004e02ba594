/*
 * Reduces repeated timings to a median and a best figure, reads the first field of /proc/loadavg,
 * and times a shell command by the steady clock.
 */
#include "bench/measure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

namespace fw::bench {

Figure figureOf(std::vector<double> values) {
    Figure figure;
    if (values.empty()) return figure;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Even counts average the two middle values: {4,1,3,2} sorts to {1,2,3,4}, middle is 2, median
    // (2+3)/2 = 2.5.
    figure.median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    figure.best = values.front();
    return figure;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string oneMinute;
    return file >> oneMinute ? oneMinute : "?";
}

double timeCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Any nonzero status discards the time, so callers test for a positive result.
    return status == 0 ? seconds : -1;
}

}  // namespace fw::bench
