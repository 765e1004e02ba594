// framewright-bench: times conversions and frame extraction on the given sources, with --compare
// against the ffmpeg tool doing the same job.
//
//   framewright-bench [--compare] [--repeat N] [--keep DIR] [--only TEXT] SOURCE...
//
// Both sides are whole processes started alike: ours is this program again, re-executed with
// --run-job, the tool is ffmpeg; both through posix_spawn with no shell in between. Each is timed
// from its spawn to the wait that reaps it, and that wait's usage figures give its CPU time, peak
// resident memory and minor page faults. The sides alternate run by run, N times (5 unless told),
// so that both meet the same load; every figure is printed as the median and the best of the N.
// Frame extractions also get the mean PSNR of each side's pictures against the decoded source.
//
//   framewright-bench --run-job JOB SOURCE OUTPUT
//
// runs the one job and exits 0, printing the frames it handled, or non-zero with the error on
// standard error.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/jobs.h"
#include "bench/measure.h"
#include "bench/process_run.h"
#include "bench/quality.h"

namespace {

namespace fs = std::filesystem;
using fw::bench::Figure;
using fw::bench::ProcessRun;

struct Options {
    bool compare = false;
    int repeat = 5;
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

int runOneJob(const std::string& name, const std::string& source, const std::string& output) {
    const fw::bench::Job* job = fw::bench::findJob(name);
    if (job == nullptr) {
        std::fprintf(stderr, "no job named %s\n", name.c_str());
        return 2;
    }
    try {
        std::printf("%ld\n", fw::bench::runJob(*job, source, output));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// One side's runs of a job.
struct Side {
    std::vector<ProcessRun> runs;
    std::string error;
    bool failed() const { return !error.empty(); }
    Figure of(double (*value)(const ProcessRun&)) const {
        std::vector<double> values;
        for (const ProcessRun& run : runs) values.push_back(value(run));
        return fw::bench::figureOf(values);
    }
};

double wall(const ProcessRun& r) {
    return r.wallSeconds;
}
double cpu(const ProcessRun& r) {
    return r.cpuSeconds;
}
double peakMb(const ProcessRun& r) {
    return static_cast<double>(r.peakKb) / 1024.0;
}
double faultsK(const ProcessRun& r) {
    return static_cast<double>(r.minorFaults) / 1000.0;
}

// Eleven columns of 8 after a label of 10: the two sides' wall, the ratio, then the two sides'
// CPU, peak memory, page faults and PSNR.
void printHeader() {
    // Each name centred over its columns.
    const auto over = [](const char* name, int columns, bool last = false) {
        const int width = 8 * columns, pad = width - static_cast<int>(std::string(name).size());
        std::printf("%*s%s%*s", pad - pad / 2, "", name, last ? 0 : pad / 2, "");
    };
    std::printf("%-10s", "");
    over("wall s", 2);
    over("ratio", 1);
    over("CPU s", 2);
    over("peak MB", 2);
    over("faults (k)", 2);
    over("PSNR dB", 2, true);
    std::printf("\n%-10s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s\n", "", "ours", "ffmpeg",
                "us/ff", "ours", "ffmpeg", "ours", "ffmpeg", "ours", "ffmpeg", "ours", "ffmpeg");
}

std::string cell(double value, int decimals) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void printRow(const char* label, const Side& ours, const Side& theirs, bool best, double psnrOurs,
              double psnrTheirs) {
    const auto pick = [best](const Side& side, double (*value)(const ProcessRun&)) {
        if (side.failed() || side.runs.empty()) return static_cast<double>(NAN);
        const Figure f = side.of(value);
        return best ? f.best : f.median;
    };
    const double oursWall = pick(ours, wall), theirsWall = pick(theirs, wall);
    const std::string cells[] = {
        cell(oursWall, 2),
        cell(theirsWall, 2),
        cell(theirsWall > 0 ? oursWall / theirsWall : NAN, 2),
        cell(pick(ours, cpu), 2),
        cell(pick(theirs, cpu), 2),
        cell(pick(ours, peakMb), 1),
        cell(pick(theirs, peakMb), 1),
        cell(pick(ours, faultsK), 1),
        cell(pick(theirs, faultsK), 1),
        cell(psnrOurs, 2),
        cell(psnrTheirs, 2),
    };
    std::printf("  %-8s", label);
    for (const std::string& text : cells) std::printf(" %7s", text.c_str());
    std::printf("\n");
}

std::string tail(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    while (!all.empty() && (all.back() == '\n' || all.back() == ' ')) all.pop_back();
    const std::size_t cut = all.rfind('\n');
    return cut == std::string::npos ? all : all.substr(cut + 1);
}

long selfPeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--run-job")
        return runOneJob(argv[2], argv[3], argv[4]);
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
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path oursOut = folder / "ours.stdout", oursErr = folder / "ours.stderr";

    int failures = 0;
    for (const std::string& source : options.sources) {
        std::printf("\n%s\nload average (1 min) at start: %s\n", source.c_str(),
                    fw::bench::loadAverage().c_str());
        printHeader();
        const std::string stem = fs::path(source).stem().string();
        for (const fw::bench::Job& job : fw::bench::allJobs()) {
            if (!options.only.empty() && job.name.find(options.only) == std::string::npos) continue;
            const std::string ours = (folder / (stem + "_" + job.outputName)).string();
            const std::string theirs = (folder / (stem + "_ffmpeg_" + job.outputName)).string();
            Side us, them;
            if (!options.compare) them.error = "not compared";
            long frames = 0;
            for (int run = 0; run < options.repeat && !us.failed(); ++run) {
                fs::remove_all(ours);
                const ProcessRun mine =
                    fw::bench::runProcess({self, "--run-job", job.name, source, ours},
                                          oursOut.string(), oursErr.string());
                if (!mine.ok) {
                    const std::string message = tail(oursErr);
                    us.error = message.empty() ? mine.error : message;
                    break;
                }
                us.runs.push_back(mine);
                frames = std::atol(firstLine(oursOut).c_str());
                if (them.failed()) continue;
                fs::remove_all(theirs);
                if (job.extraction) fs::create_directories(theirs);
                const ProcessRun tool = fw::bench::runProcess(
                    fw::bench::ffmpegArguments(job, source, theirs), "/dev/null", "/dev/null");
                if (tool.ok) {
                    them.runs.push_back(tool);
                } else {
                    them.error = tool.error;
                }
            }
            if (us.failed()) {
                std::printf("%s: failed: %s\n", job.name.c_str(), us.error.c_str());
                ++failures;
                continue;
            }
            double psnrOurs = NAN, psnrTheirs = NAN;
            std::printf("%s: %ld frames", job.name.c_str(), frames);
            if (job.extraction) {
                const auto files = fw::bench::frameFiles(ours, job.imageExtension);
                std::printf(", files Frame%ld.. x %ld", files.first, files.count);
                psnrOurs = fw::bench::meanPsnr(source, ours, job.imageExtension);
                if (!them.failed()) {
                    const auto tool = fw::bench::frameFiles(theirs, job.imageExtension);
                    std::printf(", ffmpeg's Frame%ld.. x %ld", tool.first, tool.count);
                    psnrTheirs = fw::bench::meanPsnr(source, theirs, job.imageExtension);
                }
            }
            std::printf(", %zu run%s\n", us.runs.size(), us.runs.size() == 1 ? "" : "s");
            if (options.compare && them.failed()) {
                std::printf("  ffmpeg failed: %s\n", them.error.c_str());
            }
            printRow("median", us, them, false, psnrOurs, psnrTheirs);
            printRow("best", us, them, true, NAN, NAN);
            std::fflush(stdout);
            if (!keep) {
                fs::remove_all(ours);
                fs::remove_all(theirs);
            }
        }
        std::printf("load average (1 min) at end: %s\n", fw::bench::loadAverage().c_str());
    }
    // A spawned process starts inside this one's memory, so its peak is never below this.
    std::printf("\nthe bench's own peak: %.1f MB\n", static_cast<double>(selfPeakKb()) / 1024.0);
    if (!keep) fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
