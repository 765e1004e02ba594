#pragma once

#include <functional>
#include <string>

namespace fw::bench {

struct Measurement {
    bool ok = false;
    std::string error;
    long frames = 0;     // frames the job handled
    double seconds = 0;  // wall time
    long peakKb = 0;     // peak resident memory of the process that ran the job
};

// Runs `job` (which returns the frames it handled) in a child process of its own, so that the
// peak memory is the job's alone, and times it.
Measurement runIsolated(const std::function<long()>& job);

// Runs a shell command and returns its wall time in seconds, or a negative value on failure.
double timeCommand(const std::string& command);

}  // namespace fw::bench
