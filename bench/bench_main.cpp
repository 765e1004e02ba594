// framewright-bench: times conversions and frame extraction on the given sources and prints
// frames per second and peak memory, with --compare also the ffmpeg command line doing the same.
//
//   framewright-bench [--compare] [--keep DIR] [--only TEXT] SOURCE...

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "bench/measure.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    bool compare = false;
    std::string keep;
    std::string only;
    std::vector<std::string> sources;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--compare") {
            options.compare = true;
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
        std::fprintf(stderr, "usage: %s [--compare] [--keep DIR] [--only TEXT] SOURCE...\n",
                     argv[0]);
        return 2;
    }
    const bool keep = !options.keep.empty();
    const fs::path folder =
        keep ? fs::path(options.keep) : fs::temp_directory_path() / "framewright-bench";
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
            fs::remove_all(ours);
            const fw::bench::Measurement m =
                fw::bench::runIsolated([&] { return fw::bench::runJob(job, source, ours); });
            if (!m.ok) {
                std::printf("%-40s failed: %s\n", job.name.c_str(), m.error.c_str());
                ++failures;
                continue;
            }
            std::printf("%-40s %7ld %8.2f %8.1f %9.1f", job.name.c_str(), m.frames, m.seconds,
                        m.seconds > 0 ? static_cast<double>(m.frames) / m.seconds : 0.0,
                        static_cast<double>(m.peakKb) / 1024.0);
            if (options.compare) {
                fs::remove_all(theirs);
                const double t =
                    fw::bench::timeCommand(fw::bench::ffmpegCommand(job, source, theirs));
                if (t < 0) {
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
