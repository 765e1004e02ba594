// framewright-frames-bench: the extraction window's continuous extraction of a whole source, on
// the Qt shell with the window shown and its preview painted, timed against the same read,
// transform and save loop without a window and against the ffmpeg command-line tool writing the
// same frames, for JPEG (the same quality on both sides), PNG and BMP. For JPEG it also prints the
// mean SSIM of each side's files against the decoded source. Each job runs N times, the three
// sides alternating, and the best time counts; the peak resident memory is the process's.
//
//   QT_QPA_PLATFORM=offscreen framewright-frames-bench [--repeat N] [--only FORMAT] SOURCE...

#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/program.h"
#include "extract/component_frame_tools.h"
#include "extract/image_formats.h"
#include "qt/qt_platform.h"
#include "qt/window_views.h"
#include "video/video_component.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The JPEG quality of the component's writer on the encoder's scale (2 best .. 31 worst), given
// to the ffmpeg tool as -q:v so that both sides write at the same quality.
constexpr int kJpegQuality = 3;

struct Format {
    int listIndex;
    const char* name;
    const char* extension;
    const char* ffmpegArguments;
};
const Format kFormats[] = {
    {3, "JPEG (q 3)", "jpeg", "-q:v 3"},
    {2, "PNG", "png", ""},
    {0, "BMP", "bmp", ""},
};

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// Mean SSIM of the image sequence Frame<first>.<ext> on in `folder` against the same frames of the
// source, decoded losslessly by the ffmpeg tool into `reference` (Frame1.png on).
double Ssim(const fs::path& reference, const fs::path& folder, const char* extension, int first) {
    const auto sequence = [first](const fs::path& in, const std::string& ext) {
        return " -start_number " + std::to_string(first) + " -i " +
               Quote((in / ("Frame%d." + ext)).string());
    };
    const std::string command =
        "ffmpeg -nostdin -hide_banner" + sequence(reference, "png") + sequence(folder, extension) +
        " -lavfi \"[0:v]format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]ssim\" -f null - 2>&1";
    const std::string text = Output(command);
    std::smatch match;
    static const std::regex all("All:([0-9.]+)");
    return std::regex_search(text, match, all) ? std::stod(match[1]) : -1;
}

// The window's continuous extraction of the whole source into `folder`; the files written.
long WindowRun(fw::qt::QtPlatform& platform, const std::string& source, const fs::path& folder,
               int listIndex) {
    fw::app::Program program(
        platform, [] { return fw::video::NewVideoFile(); }, fw::extract::ComponentFrameTools());
    long files = 0;
    {
        fw::qt::ProgramWindows windows(program, platform);
        auto& window = program.frmDecompile();
        window.plannedFolder = folder.string();
        window.bDonotClose = true;
        window.StartDecompile(source, 1, 1);
        window.setVisible(true);
        if (auto* view = windows.viewOf(window)) view->window()->resize(640, 660);
        QApplication::processEvents();
        window.cmbFormat.setListIndex(listIndex);
        window.cmdContExtraction_Click();
        window.setVisible(false);
        window.unload(fw::ui::UnloadMode::ProgramEnding);
        for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    }
    return files;
}

// The same read, transform and save loop without a window, saving behind the loop as the
// window's continuous extraction does.
long HeadlessRun(const std::string& source, const fs::path& folder, int listIndex) {
    auto in = fw::video::NewVideoFile();
    in->Open(source);
    fw::extract::ComponentTransform transform;
    fw::extract::ComponentImageWriter writer;
    const auto& format = fw::extract::kImageFormats[listIndex];
    long frames = 0;
    for (;;) {
        const fw::video::Bytes frame = in->ReadVideoFrame();
        if (frame.empty()) break;
        ++frames;
        transform.SetFrame(frame);
        writer.SaveBehind(
            format.format, transform.GetImage(),
            (folder / ("Frame" + std::to_string(in->CurrentFrame()) + format.extension)).string());
    }
    writer.Finish();
    return frames;
}

void Fresh(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int repeat = 3;
    std::string only;  // a format's name, to time that one alone
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            sources.push_back(argument);
        }
    }
    if (sources.empty()) {
        std::fprintf(stderr,
                     "usage: framewright-frames-bench [--repeat N] [--only FORMAT] SOURCE...\n");
        return 2;
    }
    fw::qt::QtPlatform platform;
    const fs::path work = fs::temp_directory_path() / "fw-frames-bench";
    std::printf("%-28s %-11s %7s %9s %9s %9s %7s %7s %8s %8s %6s\n", "source", "format", "frames",
                "window s", "loop s", "ffmpeg s", "w/ff", "w/loop", "ssim us", "ssim ff", "peakMB");
    for (const std::string& source : sources) {
        for (const Format& format : kFormats) {
            if (!only.empty() && std::string(format.name).find(only) == std::string::npos) continue;
            const fs::path ours = work / "window";
            const fs::path loop = work / "loop";
            const fs::path tool = work / "ffmpeg";
            double bestWindow = 1e9, bestLoop = 1e9, bestTool = 1e9;
            long files = 0;
            for (int run = 0; run < repeat; ++run) {
                Fresh(ours);
                auto start = Clock::now();
                files = WindowRun(platform, source, ours, format.listIndex);
                bestWindow = std::min(bestWindow, Seconds(start));

                Fresh(loop);
                start = Clock::now();
                HeadlessRun(source, loop, format.listIndex);
                bestLoop = std::min(bestLoop, Seconds(start));

                Fresh(tool);
                const std::string command =
                    "ffmpeg -nostdin -hide_banner -loglevel error -y -i " + Quote(source) + " " +
                    format.ffmpegArguments + " " +
                    Quote((tool / (std::string("Frame%d.") + format.extension)).string());
                start = Clock::now();
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "failed: %s\n", command.c_str());
                bestTool = std::min(bestTool, Seconds(start));
            }
            double ssimOurs = -1, ssimTool = -1;
            if (format.listIndex == 3) {
                // The window saves from the second frame on (each pass steps, then saves).
                const fs::path reference = work / "reference";
                Fresh(reference);
                const std::string decode = "ffmpeg -nostdin -loglevel error -i " + Quote(source) +
                                           " " + Quote((reference / "Frame%d.png").string());
                if (std::system(decode.c_str()) == 0) {
                    ssimOurs = Ssim(reference, ours, format.extension, 2);
                    ssimTool = Ssim(reference, tool, format.extension, 1);
                }
            }
            std::printf("%-28s %-11s %7ld %9.2f %9.2f %9.2f %7.2f %7.2f %8.4f %8.4f %6ld\n",
                        fs::path(source).filename().string().substr(0, 28).c_str(), format.name,
                        files, bestWindow, bestLoop, bestTool, bestWindow / bestTool,
                        bestWindow / bestLoop, ssimOurs, ssimTool, PeakMegabytes());
            std::fflush(stdout);
        }
    }
    // FW_FRAMES_BENCH_KEEP keeps the last job's files for a look.
    if (std::getenv("FW_FRAMES_BENCH_KEEP") == nullptr) fs::remove_all(work);
    (void)kJpegQuality;
    return 0;
}
