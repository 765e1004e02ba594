/*
 * Finds the numbered frame files an extraction wrote and scores them against the source with the
 * ffmpeg tool's psnr filter. frameFiles counts the Frame<n>.<extension> names and keeps the
 * smallest n. meanPsnr passes that n as -start_number, runs ffmpeg through runProcess with
 * standard error captured in a temporary log, and parses the last average from that log, giving
 * NaN on any failure.
 */
#include "bench/quality.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/process_run.h"

namespace fw::bench {

namespace fs = std::filesystem;

FrameFiles frameFiles(const std::string& folder, const std::string& extension) {
    FrameFiles files;
    std::error_code error;
    const std::string suffix = "." + extension;
    // A folder that cannot be opened sets error and yields no entries, so count stays 0.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // With extension png, Frame12.png passes; Frame.png is 9 characters, not more than 5+4, so
        // it is skipped.
        if (name.rfind("Frame", 0) != 0 || name.size() <= 5 + suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const long n = std::strtol(name.c_str() + 5, nullptr, 10);
        // Directory order is unspecified, so the smallest number is tracked rather than the first
        // one seen.
        if (files.count == 0 || n < files.first) files.first = n;
        ++files.count;
    }
    return files;
}

double meanPsnr(const std::string& source, const std::string& folder,
                const std::string& extension) {
    const FrameFiles files = frameFiles(folder, extension);
    if (files.count == 0) return NAN;
    // Both sides get the frame's index for its time, so that the pictures pair up one by one
    // whatever the source's frame rate and time base and wherever the numbering starts.
    const std::string pair =
        "[0:v]format=yuv420p,settb=1,setpts=N[a];[1:v]format=yuv420p,settb=1,setpts=N[b];"
        "[a][b]psnr";
    const std::vector<std::string> args = {"ffmpeg",
                                           "-nostdin",
                                           "-hide_banner",
                                           "-nostats",
                                           "-i",
                                           source,
                                           "-start_number",
                                           std::to_string(files.first),
                                           "-i",
                                           folder + "/Frame%d." + extension,
                                           "-lavfi",
                                           pair,
                                           "-f",
                                           "null",
                                           "-"};
    // The process id in the name keeps concurrent runs from sharing one log.
    const fs::path log =
        fs::temp_directory_path() / ("framewright-bench-psnr-" + std::to_string(getpid()) + ".log");
    const ProcessRun run = runProcess(args, "/dev/null", log.string());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // The log is removed before ok is checked, so the temporary file goes away on failure too.
    fs::remove(log);
    if (!run.ok) return NAN;
    const std::string all = text.str();
    // The last "average:" is taken; adding its 8 characters makes strtod start at the number after
    // it.
    const std::size_t at = all.rfind("average:");
    return at == std::string::npos ? NAN : std::strtod(all.c_str() + at + 8, nullptr);
}

}  // namespace fw::bench
