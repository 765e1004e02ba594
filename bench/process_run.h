#pragma once

#include <string>
#include <vector>

namespace fw::bench {

// What one whole process cost, as the kernel counted it when it was reaped.
struct ProcessRun {
    bool ok = false;         // started and exited 0
    std::string error;       // why it did not start, or how it ended when not ok
    double wallSeconds = 0;  // from the spawn to the wait that reaped it
    double cpuSeconds = 0;   // user + system
    long peakKb = 0;         // peak resident memory
    long minorFaults = 0;
};

// Starts `argv` (argv[0] looked up on PATH) with posix_spawn, no shell, standard input from
// /dev/null and standard output and error into the given files ("/dev/null" to drop them), and
// waits for it with wait4, whose usage figures belong to that one process alone.
ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& outputPath,
                      const std::string& errorPath);

}  // namespace fw::bench
