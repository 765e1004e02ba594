// A conversion run of the whole program on a real display, as a user makes it: two clips added
// through the real open dialog, MPEG-2 chosen, Convert clicked with nothing selected and the whole
// list agreed to; the outputs are checked with ffprobe. Each step leaves a picture of the screen,
// named run-*.png, in the folder FW_SCREEN_RUN_DIR names; without it the run is skipped:
//   FW_SCREEN_RUN_DIR=/tmp/screens QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24"
//     qt_tests --gtest_filter='ScreenConversionRun.*'

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <string>

#include "app/program.h"
#include "qt/qt_platform.h"
#include "qt/window_views.h"
#include "video/video_component.h"

namespace {

// Starts the tool, waits up to 60 seconds, expects exit code 0 (showing stderr on failure) and
// returns the trimmed standard output.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << " " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Seconds from the first packet to the end of the last of the stream `kind` ("v" or "a").
double TrackLength(const QString& path, const QString& kind) {
    // One CSV line per packet, pts_time then duration_time.
    const QString csv =
        RunTool("ffprobe", {"-v", "error", "-select_streams", kind + ":0", "-show_entries",
                            "packet=pts_time,duration_time", "-of", "csv=p=0", path});
    double first = -1, end = 0;
    for (const QString& line : csv.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(',');
        bool ok = false;
        const double t = fields.value(0).toDouble(&ok);
        // Lines whose first field is not a number are skipped.
        if (!ok) continue;
        const double d = fields.value(1).toDouble();
        // first is the smallest start, end the latest start plus duration. Packets at 0.00 and
        // 3.96, each lasting 0.04, give 4.00 − 0.00 = 4.0.
        if (first < 0 || t < first) first = t;
        end = std::max(end, t + d);
    }
    // A stream with no readable packets counts as length 0.
    return first < 0 ? 0 : end - first;
}

class ScreenConversionRun : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = qEnvironmentVariable("FW_SCREEN_RUN_DIR");
        // Skips unless a picture folder is named, and again on the offscreen platform, where there
        // is no screen to grab.
        if (folder_.isEmpty()) GTEST_SKIP() << "set FW_SCREEN_RUN_DIR to run the program on screen";
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "needs a display server (QT_QPA_PLATFORM=xcb under xvfb-run)";
        }
        QDir().mkpath(folder_);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        // Qt's own dialogs, so the open dialog is a QFileDialog widget whose fileNameEdit child
        // can be found.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void shoot(const QString& name) {
        // Lets repaints finish before the whole screen is grabbed.
        QTest::qWait(250);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(folder_ + "/run-" + name + ".png")) << name.toStdString();
    }
    // Waits (letting events run) until `ready` holds; false after `seconds`.
    static bool waitFor(const std::function<bool()>& ready, int seconds = 60) {
        QElapsedTimer clock;
        clock.start();
        while (!ready() && clock.elapsed() < seconds * 1000) QTest::qWait(20);
        // Asks once more at the deadline, so a condition met on the last wait still counts.
        return ready();
    }
    static QWidget* modal() { return QApplication::activeModalWidget(); }

    QString folder_;
    QTemporaryDir settings_;
    QTemporaryDir videos_;
};

TEST_F(ScreenConversionRun, AddByDialogConvertTheWholeListIntoMpeg2) {
    const QString clips = videos_.filePath("clips");
    const QString out = videos_.filePath("Converted Video");
    QDir().mkpath(clips);
    // A 4-second clip with mpeg4 video and MP3 audio; its length is what the holiday output is
    // measured against.
    RunTool("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                       "testsrc2=size=320x240:rate=25:duration=4", "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=44100:duration=4", "-ac", "2", "-c:v",
                       "mpeg4", "-c:a", "libmp3lame", clips + "/holiday.avi"});
    // A 3-second clip with WMV2 video and WMA audio, measured against the camera output.
    RunTool("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                       "testsrc=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
                       "sine=frequency=660:sample_rate=44100:duration=3", "-ac", "2", "-c:v",
                       "wmv2", "-c:a", "wmav2", clips + "/camera.wmv"});

    fw::qt::QtPlatform platform;
    // Real video files here, unlike the scripted ones of the other shell tests.
    fw::app::Program program(platform, [] { return fw::video::NewVideoFile(); });
    const fw::qt::ProgramWindows windows(program, platform);
    fw::app::FrmMain& main = program.frmMain();
    ASSERT_TRUE(main.load());
    main.setVisible(true);
    fw::qt::FormWindow* view = windows.viewOf(main);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    shoot("01-main-window");

    // ---- the real open dialog, from the toolbar's Add ----
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        // The shot is posted before Add is triggered and runs inside the open dialog's modal loop,
        // waiting until that dialog is the active modal widget.
        ASSERT_TRUE(waitFor([&] { return (dialog = qobject_cast<QFileDialog*>(modal())); }));
        dialog->setDirectory(clips);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Set whole: typed key by key, the completer can take the opening quote.
        name->setText(QStringLiteral("\"holiday.avi\" \"camera.wmv\""));
        shoot("02-open-dialog");
        // Return accepts both quoted names at once.
        QTest::keyClick(name, Qt::Key_Return);
    });
    QAction* add = view->actionFor(main.tbAdd);
    ASSERT_NE(add, nullptr);
    // Blocks until the open dialog has been answered and the clips added.
    add->trigger();
    auto* list = qobject_cast<QListWidget*>(view->widgetFor("lstFiles"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);

    // ---- MPEG-2 into a folder of its own, nothing selected ----
    auto* path = qobject_cast<QLineEdit*>(view->widgetFor("txtOutPath"));
    ASSERT_NE(path, nullptr);
    path->selectAll();
    // The selected text is replaced by the typed output folder.
    QTest::keyClicks(path, QDir::toNativeSeparators(out));
    qobject_cast<QAbstractButton*>(view->widgetFor("optToMpeg"))->click();
    qobject_cast<QAbstractButton*>(view->widgetFor("rbMPEG2"))->click();
    list->clearSelection();
    // Both the widget and the model's lstFiles are deselected, so Convert finds nothing selected
    // and asks about the whole list.
    main.lstFiles.setSelected(0, false);
    main.lstFiles.setSelected(1, false);
    shoot("03-two-sources-mpeg2");

    // ---- Convert, Yes to the whole list; a picture while it runs ----
    std::string question;
    bool sawRunning = false;
    // Runs inside the question box's loop that the Convert click opens, reads the question, and
    // answers Yes.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitFor([&] { return (box = qobject_cast<QMessageBox*>(modal())); }));
        question = box->text().toStdString();
        shoot("04-convert-whole-list");
        box->button(QMessageBox::Yes)->click();
    });
    QTimer running;
    running.setInterval(40);
    QObject::connect(&running, &QTimer::timeout, [&] {
        // Takes one picture, the first time the timer finds a conversion running with progress
        // past 5.
        if (!sawRunning && main.Converting && main.ProgressBar1.value() > 5) {
            sawRunning = true;
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.save(folder_ + "/run-05-converting.png");
        }
    });
    running.start();
    // The click returns only after the whole conversion, which runs inside it while the timer
    // fires from its event processing.
    qobject_cast<QAbstractButton*>(view->widgetFor("cmdConvert"))->click();
    running.stop();
    shoot("06-completed");

    EXPECT_EQ(question, "No files selected, Convert whole list?!");
    // Panel 3 reports the run: both clips converted, none skipped or failed.
    EXPECT_EQ(main.StatusBar1.panels().at(3),
              "Conversion Completed... 2 converted, 0 skipped, 0 failed");
    const struct {
        const char* name;
        double seconds;
    } outputs[] = {{"holiday.mpg", 4}, {"camera.mpg", 3}};
    for (const auto& output : outputs) {
        const QString file = out + "/" + output.name;
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(RunTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                      "stream=codec_name", "-of", "csv=p=0", file})
                      .section(',', 0, 0),
                  "mpeg2video");
        // Each output's video and audio must last within 0.1 s of its source clip.
        EXPECT_NEAR(TrackLength(file, "v"), output.seconds, 0.1) << output.name;
        EXPECT_NEAR(TrackLength(file, "a"), output.seconds, 0.1) << output.name;
    }
    // Ends the program as a close of the main window would.
    main.closeRequested();
}

}  // namespace
