// framewright-run-bench: a whole conversion run through the main window (its model bound to the
// shell's widgets, events processed once per copy step as the program does) against the copy
// loop alone on the same job and the ffmpeg command line, the longest time the window went
// without a repaint during the run and the longest it went without running its events.
//
//   QT_QPA_PLATFORM=offscreen framewright-run-bench [--repeat N] [--only TEXT] SOURCE...

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/jobs.h"
#include "bench/measure.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "video/video_component.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes when any widget is painted, to find the longest stretch without a repaint.
class PaintWatch : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto now = Clock::now();
            if (watching && last != Clock::time_point{}) {
                const double gap = std::chrono::duration<double, std::milli>(now - last).count();
                if (gap > longest) {
                    longest = gap;
                    if (where) longestAt = where();
                }
            }
            last = now;
            if (watching) ++paints;
        }
        return QObject::eventFilter(object, event);
    }
    void start() {
        watching = true;
        last = Clock::now();
        longest = 0;
        paints = 0;
        longestAt.clear();
    }
    // Ends the watch: the stretch since the last repaint counts too.
    void stop() {
        const double gap = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
        if (gap > longest) {
            longest = gap;
            longestAt = "after the run";
        }
        watching = false;
    }
    long paints = 0;
    std::function<std::string()> where;  // what the window shows, to tell where a gap ended
    std::string longestAt;
    bool watching = false;
    Clock::time_point last{};
    double longest = 0;
};

// Notes every turn of the event loop (a timer due every few milliseconds fires at the next one),
// to find the longest the window could not have repainted had it been asked to: a stretch without
// a repaint may also be one where the window had nothing new to show.
class EventWatch {
  public:
    EventWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
    }
    void start() {
        longest = 0;
        last_ = Clock::now();
        timer_.start();
    }
    void stop() {
        note();
        timer_.stop();
    }
    double longest = 0;

  private:
    void note() {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_{};
};

// Chooses on the main window what the bench's job asks for; false when the window cannot.
bool Choose(fw::app::FrmMain& m, const fw::bench::Job& job) {
    using fw::video::VideoFile;
    m.cmbFramerateAVI.setText("25.00");
    m.SelectComboText(m.cmbFramerateMPEG, "25.00", true);
    switch (job.outputType) {
        case fw::video::OutputAvi: {
            m.optToAvi.setChecked(true);
            const auto& codecs = m.cmbAVICodecs.items();
            const auto it = std::find_if(codecs.begin(), codecs.end(), [&](const std::string& n) {
                return n.rfind(job.codecPrefix, 0) == 0;
            });
            if (it == codecs.end()) return false;
            m.cmbAVICodecs.setListIndex(static_cast<int>(it - codecs.begin()));
            VideoFile::SetCodecSettingsDialog([job](fw::video::CodecSettings& s) {
                s.useBitRate = job.bitRateKbps > 0;
                if (job.bitRateKbps > 0) s.bitRateKbps = job.bitRateKbps;
                if (job.quality > 0) s.quality = job.quality;
                return true;
            });
            m.btnConfigureVideoCodec_Click();
            (job.audio == "mp3" ? m.optMP3 : m.optPCM).setChecked(true);
            return true;
        }
        case fw::video::OutputMpeg:
            m.optToMpeg.setChecked(true);
            (job.mpegVersion == 2 ? m.rbMPEG2 : m.rbMPEG1).setChecked(true);
            m.SelectComboText(m.cmbVideoBitrateMPEG, std::to_string(job.bitRateKbps), true);
            m.SelectComboText(m.cmbAudioBitrateMPEG, "192", false);
            return true;
        case fw::video::OutputWmv:
        case fw::video::OutputRealMedia: {
            const bool wmv = job.outputType == fw::video::OutputWmv;
            (wmv ? m.optToWMV : m.optToRealMedia).setChecked(true);
            fw::ui::Control& list = wmv ? m.cmbWMVCodecs : m.cmbRMCodecs;
            const auto& names = list.items();
            const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return n.rfind(job.codecPrefix, 0) == 0;
            });
            if (it == names.end()) return false;
            list.setListIndex(static_cast<int>(it - names.begin()));
            return true;
        }
    }
    return false;
}

struct WindowRun {
    bool ok = false;
    double seconds = 0;
    double longestWithoutPaint = 0;
    double longestWithoutEvents = 0;
    long paints = 0;
    std::string longestAt;
    std::string error;
};

// One run of the real main window over `source` into `folder`.
WindowRun RunThroughWindow(const fw::bench::Job& job, const std::string& source,
                           const fs::path& folder, PaintWatch& watch, EventWatch& events) {
    WindowRun result;
    fw::qt::QtPlatform platform;
    fw::app::Program program(platform, [] { return fw::video::NewVideoFile(); });
    fw::qt::MainWindowView view(program.frmMain());
    platform.addWindow(view);
    view.window()->resize(900, 650);
    view.window()->show();
    if (!program.frmMain().load()) {
        result.error = "the main window did not start";
        return result;
    }
    fw::app::FrmMain& m = program.frmMain();
    m.setVisible(true);  // as the program shows it once started
    m.txtOutPath.setText(folder.string());
    program.settings.ResIndex = 15;  // the source's own size, as the copy loop job keeps it
    program.settings.StartPos = 0;
    program.settings.StopPos = 100;
    program.settings.ConvertVideo = program.settings.ConvertAudio = true;
    if (!Choose(m, job)) {
        result.error = "the window offers no " + job.codecPrefix;
        return result;
    }
    m.lstFiles.clear();
    m.lstFiles.addItem(source);
    m.lstFiles.setSelected(0, true);
    QApplication::processEvents();
    watch.where = [&m] {
        return m.StatusBar1.panels().at(3) + " at " + std::to_string(m.ProgressBar1.value()) + "%";
    };
    watch.start();
    events.start();
    const auto start = Clock::now();
    m.cmdConvert_Click();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    events.stop();
    watch.stop();
    result.longestWithoutEvents = events.longest;
    result.longestWithoutPaint = watch.longest;
    result.paints = watch.paints;
    result.longestAt = watch.longestAt;
    watch.where = nullptr;
    result.ok = m.lstFiles.itemState(0) == fw::ui::ItemState::Converted;
    if (!result.ok) result.error = m.lstFiles.itemTip(0);
    // Not the window's unload: that would end the program and save the bench's choices.
    view.window()->hide();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int repeat = 3;
    std::string only;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            sources.push_back(arg);
        }
    }
    if (sources.empty()) {
        std::fprintf(stderr, "usage: %s [--repeat N] [--only TEXT] SOURCE...\n", argv[0]);
        return 2;
    }
    PaintWatch watch;
    application.installEventFilter(&watch);
    EventWatch events;
    const fs::path folder =
        fs::temp_directory_path() / ("framewright-run-bench-" + std::to_string(::getpid()));
    int failures = 0;
    for (const std::string& source : sources) {
        std::printf("\n%s\n%-40s %9s %9s %9s %8s %8s %9s %7s %9s\n", source.c_str(), "job",
                    "window s", "loop s", "ffmpeg s", "win/loop", "win/ffm", "paint ms", "paints",
                    "events ms");
        for (const fw::bench::Job& job : fw::bench::allJobs()) {
            if (job.extraction) continue;
            if (!only.empty() && job.name.find(only) == std::string::npos) continue;
            double window = -1, loop = -1, ffmpeg = -1, paint = 0, stall = 0;
            long paints = 0;
            std::string longestAt;
            std::string error;
            for (int run = 0; run < repeat && error.empty(); ++run) {
                fs::remove_all(folder);
                fs::create_directories(folder);
                const WindowRun w = RunThroughWindow(job, source, folder, watch, events);
                if (!w.ok) {
                    error = w.error;
                    break;
                }
                if (window < 0 || w.seconds < window) window = w.seconds;
                if (w.longestWithoutPaint > paint) longestAt = w.longestAt;
                paint = std::max(paint, w.longestWithoutPaint);
                paints = std::max(paints, w.paints);
                stall = std::max(stall, w.longestWithoutEvents);

                const std::string ours = (folder / ("loop_" + job.outputName)).string();
                const auto start = Clock::now();
                try {
                    fw::bench::runJob(job, source, ours);
                } catch (const std::exception& e) {
                    error = e.what();
                    break;
                }
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                if (loop < 0 || took < loop) loop = took;

                const double t = fw::bench::timeCommand(fw::bench::ffmpegCommand(
                    job, source, (folder / ("ffmpeg_" + job.outputName)).string()));
                if (t > 0 && (ffmpeg < 0 || t < ffmpeg)) ffmpeg = t;
            }
            if (!error.empty()) {
                std::printf("%-40s failed: %s\n", job.name.c_str(), error.c_str());
                ++failures;
                continue;
            }
            std::printf("%-40s %9.2f %9.2f %9.2f %8.2f %8.2f %9.0f %7ld %9.0f\n", job.name.c_str(),
                        window, loop, ffmpeg, window / loop, ffmpeg > 0 ? window / ffmpeg : 0.0,
                        paint, paints, stall);
            std::printf("%-40s longest without a repaint ended: %s\n", "", longestAt.c_str());
            std::fflush(stdout);
        }
    }
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
