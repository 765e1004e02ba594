// framewright-bench: times conversions and frame extraction on the given sources and prints
// frames per second and peak memory, with --compare also the ffmpeg command line doing the same.
//
//   framewright-bench [--compare] [--repeat N] [--keep DIR] [--only TEXT] SOURCE...
//
// Each job runs N times (3 unless told) and the best time counts, for both sides alike; the
// peak memory is the largest of the runs.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "bench/measure.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    bool compare = false;
    int repeat = 3;  // the best of these runs counts: other work on the machine only adds time
    std::string keep;
    std::string only;
    std::vector<std::string> sources;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--compare") {
            options.compare = true;
        } else if (arg == "--repeat" && i + 1 < argc) {
            options.repeat = std::max(1, std::atoi(argv[++i]));
        } else if ((arg == "--keep" || arg == "--only") && i + 1 < argc) {
            (arg == "--keep" ? options.keep : options.only) = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.sources.push_back(arg);
        }
    }
    return !options.sources.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--compare] [--repeat N] [--keep DIR] [--only TEXT] SOURCE...\n",
                     argv[0]);
        return 2;
    }
    const bool keep = !options.keep.empty();
    const fs::path folder =
        keep ? fs::path(options.keep)
             : fs::temp_directory_path() / ("framewright-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);

    int failures = 0;
    for (const std::string& source : options.sources) {
        std::printf("\n%s\n", source.c_str());
        std::printf("%-40s %7s %8s %8s %9s", "job", "frames", "time s", "fps", "peak MB");
        if (options.compare) std::printf(" %9s %7s", "ffmpeg s", "ratio");
        std::printf("\n");
        const std::string stem = fs::path(source).stem().string();
        for (const fw::bench::Job& job : fw::bench::allJobs()) {
            if (!options.only.empty() && job.name.find(options.only) == std::string::npos) continue;
            const std::string ours = (folder / (stem + "_" + job.outputName)).string();
            const std::string theirs = (folder / (stem + "_ffmpeg_" + job.outputName)).string();
            // Our run and the command line's alternate, so both meet the same load.
            fw::bench::Measurement m;
            double t = -1;
            bool theirsOk = true;
            long peakKb = 0;
            for (int run = 0; run < options.repeat; ++run) {
                fs::remove_all(ours);
                const fw::bench::Measurement one =
                    fw::bench::runIsolated([&] { return fw::bench::runJob(job, source, ours); });
                peakKb = std::max(peakKb, one.peakKb);
                if (run == 0 || !one.ok || one.seconds < m.seconds) m = one;
                if (!one.ok) break;
                if (options.compare && theirsOk) {
                    fs::remove_all(theirs);
                    const double took =
                        fw::bench::timeCommand(fw::bench::ffmpegCommand(job, source, theirs));
                    theirsOk = took >= 0;
                    if (theirsOk && (t < 0 || took < t)) t = took;
                }
            }
            if (!m.ok) {
                std::printf("%-40s failed: %s\n", job.name.c_str(), m.error.c_str());
                ++failures;
                continue;
            }
            std::printf("%-40s %7ld %8.2f %8.1f %9.1f", job.name.c_str(), m.frames, m.seconds,
                        m.seconds > 0 ? static_cast<double>(m.frames) / m.seconds : 0.0,
                        static_cast<double>(peakKb) / 1024.0);
            if (options.compare) {
                if (!theirsOk || t <= 0) {
                    std::printf(" %9s %7s", "failed", "-");
                } else {
                    std::printf(" %9.2f %7.2f", t, m.seconds / t);
                }
            }
            std::printf("\n");
            std::fflush(stdout);
            if (!keep) {
                fs::remove_all(ours);
                fs::remove_all(theirs);
            }
        }
    }
    if (!keep) fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
