// The whole program on a real display, driven as a user drives it: files added through the real
// open dialog and by a file manager's drop, two sources of one name planned into one output
// folder that already holds one of the outputs, Convert, the existing-output dialog, a name
// refused and a rename in place, the question about the outputs kept, and the conversion of
// every source into its own output. Each step leaves a picture of the
// screen in the folder FW_SCREEN_RUN_DIR names; without it the run is skipped. Run it under a
// display server, e.g. with FW_SCREEN_RUN_DIR=/tmp/screens and QT_QPA_PLATFORM=xcb:
//   xvfb-run -s "-screen 0 1280x900x24" qt_tests --gtest_filter='ScreenRun.*'

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <iostream>
#include <string>

#include "app/program.h"
#include "qt/qt_platform.h"
#include "qt/window_views.h"
#include "video/video_component.h"

namespace {

// Steps that run in whatever event loop is running (the main one, a modal dialog's, a message
// box's), each once its condition holds; a step that waits too long fails the run.
class Script : public QObject {
  public:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    Script() {
        timer_.setInterval(150);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }
    void then(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    // Every step has run to its end.
    bool done() const { return steps_.empty() && !posted_ && acting_ == 0; }
    // Lets the steps run until all are done; false after `seconds` without finishing.
    bool finish(int seconds = 60) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < seconds * 1000) QTest::qWait(50);
        return done();
    }

  private:
    void tick() {
        if (steps_.empty() || posted_) return;
        Step& step = steps_.front();
        if (!step.ready()) {
            if (++waited_ > 200) {
                ADD_FAILURE() << "gave up waiting for: " << step.what;
                steps_.clear();
            }
            return;
        }
        waited_ = 0;
        Step now = std::move(step);
        steps_.pop_front();
        std::cout << "step: " << now.what << std::endl;
        // The action may open a modal loop, inside which the steps after it run. It runs from a
        // queued call: a timer does not fire again while its own tick is running.
        posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, act = std::move(now.act)] {
                posted_ = false;
                ++acting_;
                act();
                --acting_;
            },
            Qt::QueuedConnection);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    int waited_ = 0;
    bool posted_ = false;  // an action is queued and has not started
    int acting_ = 0;       // actions running (one inside another's modal loop)
};

class ScreenRun : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = qEnvironmentVariable("FW_SCREEN_RUN_DIR");
        if (folder_.isEmpty()) GTEST_SKIP() << "set FW_SCREEN_RUN_DIR to run the program on screen";
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "needs a display server (QT_QPA_PLATFORM=xcb under xvfb-run)";
        }
        QDir().mkpath(folder_);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        // The program's own file dialog, the one every desktop without a platform theme gets.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void shoot(const QString& name) {
        QTest::qWait(250);  // let the windows paint
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(folder_ + "/" + name + ".png")) << name.toStdString();
    }
    QString make(const QString& relative) {
        const QString path = videos_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // A one-second clip made by the ffmpeg tool: `codec` in the container the name's extension
    // says.
    QString clip(const QString& relative, const QString& codec) {
        const QString path = videos_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        const int code =
            QProcess::execute(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=size=160x120:rate=25:duration=1"),
                               QStringLiteral("-c:v"), codec, path});
        EXPECT_EQ(code, 0) << "ffmpeg (package ffmpeg) could not make " << path.toStdString();
        return path;
    }
    static QWidget* modal() { return QApplication::activeModalWidget(); }

    QString folder_;
    QTemporaryDir settings_;
    QTemporaryDir videos_;
};

TEST_F(ScreenRun, AddByDialogAndDropThenRenameACollidingOutput) {
    const QString holiday = videos_.filePath("holiday");
    const QString camera = videos_.filePath("camera");
    const QString out = videos_.filePath("Converted Video");
    clip("holiday/a.avi", QStringLiteral("mpeg4"));
    clip("holiday/b.mpg", QStringLiteral("mpeg1video"));
    clip("camera/a.avi", QStringLiteral("mjpeg"));  // the same name from another folder
    clip("camera/c.wmv", QStringLiteral("wmv2"));
    make("camera/notes.txt");
    QDir().mkpath(camera + "/clips from May.avi");  // a folder: skipped by the drop
    make("Converted Video/b.avi");                  // an output that exists already

    fw::qt::QtPlatform platform;
    fw::app::Program program(platform, [] { return fw::video::NewVideoFile(); });
    const fw::qt::ProgramWindows windows(program, platform);
    fw::app::FrmMain& main = program.frmMain();
    ASSERT_TRUE(main.load());
    main.setVisible(true);
    fw::qt::FormWindow* mainView = windows.viewOf(main);
    ASSERT_NE(mainView, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainView->window()));
    shoot("01-main-window");

    // ---- the real open dialog, from the toolbar's Add ----
    Script script;
    QFileDialog* dialog = nullptr;
    script.then(
        "the open dialog is up",
        [&] { return (dialog = qobject_cast<QFileDialog*>(modal())) != nullptr; },
        [&] {
            dialog->setDirectory(holiday);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, QStringLiteral("\"a.avi\" \"b.mpg\""));
            shoot("02-open-dialog");
            QTest::keyClick(name, Qt::Key_Return);
        });
    QAction* add = mainView->actionFor(main.tbAdd);
    ASSERT_NE(add, nullptr);
    add->trigger();
    EXPECT_TRUE(script.finish());
    auto* list = qobject_cast<QListWidget*>(mainView->widgetFor("lstFiles"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    shoot("03-added-by-dialog");

    // ---- a file manager's drop: two sources, a text file and a folder ----
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(camera + "/a.avi"), QUrl::fromLocalFile(camera + "/c.wmv"),
                  QUrl::fromLocalFile(camera + "/notes.txt"),
                  QUrl::fromLocalFile(camera + "/clips from May.avi")});
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(list->count(), 4);

    // ---- outputs into one folder, typed by the user ----
    auto* path = qobject_cast<QLineEdit*>(mainView->widgetFor("txtOutPath"));
    ASSERT_NE(path, nullptr);
    path->selectAll();
    QTest::keyClicks(path, QDir::toNativeSeparators(out));
    shoot("04-four-sources-and-the-output-folder");

    // ---- the check before a conversion: the existing-output dialog ----
    fw::qt::FormWindow* overwriteView = windows.viewOf(program.frmOverWriteModel());
    ASSERT_NE(overwriteView, nullptr);
    QListWidget* names = nullptr;
    const auto editor = [&] {
        return names == nullptr ? nullptr : names->viewport()->findChild<QLineEdit*>();
    };
    const auto dialogUp = [&] {
        names = qobject_cast<QListWidget*>(overwriteView->widgetFor("ListView1"));
        return overwriteView->window()->isVisible() && modal() == overwriteView->window();
    };
    QMessageBox* box = nullptr;
    const auto boxUp = [&] { return (box = qobject_cast<QMessageBox*>(modal())) != nullptr; };
    std::string wholeListText;
    std::string refusedText;
    std::string questionText;
    script.then("Convert asks whether to take the whole list", boxUp, [&] {
        wholeListText = box->text().toStdString();
        shoot("05-convert-whole-list");
        box->button(QMessageBox::Yes)->click();
    });
    script.then("the existing-output dialog is up", dialogUp, [&] {
        shoot("06-existing-output-dialog");
        names->setFocus();
        names->setCurrentRow(2);  // the second a.avi, from the camera folder
        QTest::keyClick(names, Qt::Key_F2);
    });
    script.then(
        "the name is being edited", [&] { return editor() != nullptr; },
        [&] {
            editor()->selectAll();
            QTest::keyClicks(editor(), QStringLiteral("camera/a.avi"));
            shoot("07-typing-a-name-with-a-separator");
            // Enter commits through a queued call; the refusal's message box follows.
            QTest::keyClick(editor(), Qt::Key_Return);
        });
    script.then("the name is refused", boxUp, [&] {
        refusedText = box->text().toStdString();
        shoot("08-name-refused");
        box->button(QMessageBox::Ok)->click();
    });
    script.then(
        "the edit is open again", [&] { return editor() != nullptr && !boxUp(); },
        [&] {
            shoot("09-edit-open-again");
            editor()->selectAll();
            QTest::keyClicks(editor(), QStringLiteral("a from camera.avi"));
            QTest::keyClick(editor(), Qt::Key_Return);
        });
    script.then(
        "the new name is in the list",
        [&] { return editor() == nullptr && names->item(2)->text() == "a from camera.avi"; },
        [&] {
            shoot("10-renamed");
            qobject_cast<QAbstractButton*>(overwriteView->widgetFor("Command1"))->click();
        });
    script.then("the question about the names kept", boxUp, [&] {
        questionText = box->text().toStdString();
        shoot("11-overwrite-the-unnamed");
        box->button(QMessageBox::Yes)->click();
    });

    auto* convert = qobject_cast<QAbstractButton*>(mainView->widgetFor("cmdConvert"));
    ASSERT_NE(convert, nullptr);
    // A message during the conversion itself would be a fault: it is told and answered, so
    // that the run can end.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* unexpected = qobject_cast<QMessageBox*>(modal());
        if (unexpected == nullptr || !script.done()) return;
        ADD_FAILURE() << "message during the run: " << unexpected->text().toStdString();
        unexpected->done(QMessageBox::Ok);
    });
    answerer.start(200);
    convert->click();
    EXPECT_TRUE(script.finish());
    QElapsedTimer clock;
    clock.start();
    while ((main.Converting || modal() != nullptr) && clock.elapsed() < 60000) QTest::qWait(50);
    EXPECT_FALSE(main.Converting);
    shoot("12-converted");

    EXPECT_EQ(wholeListText, "No files selected, Convert whole list?!");
    EXPECT_EQ(refusedText,
              "This name cannot be used: a new name must not be empty, contain \\ or /, or be . "
              "or ..");
    EXPECT_EQ(questionText, "You did not renamed all files,overwrite the unnamed?");
    std::cout << "sources and planned outputs:\n";
    for (int i = 0; i < main.lstFiles.itemCount(); ++i) {
        std::cout << "  " << main.lstFiles.items()[static_cast<size_t>(i)] << " -> "
                  << main.ListOut.items()[static_cast<size_t>(i)] << "\n";
    }
    const std::string outFolder = QDir::toNativeSeparators(out).toStdString();
    EXPECT_EQ(main.ListOut.items()[2], outFolder + "/a from camera.avi");
    EXPECT_EQ(main.ListOut.items()[0], outFolder + "/a.avi");
    // Every source has an output of its own; the b.avi that was there is overwritten as agreed.
    std::cout << "output folder:\n";
    for (const QFileInfo& written : QDir(out).entryInfoList(QDir::Files, QDir::Name)) {
        std::cout << "  " << written.fileName().toStdString() << " " << written.size()
                  << " bytes\n";
    }
    for (const char* name : {"a.avi", "b.avi", "a from camera.avi", "c.avi"}) {
        EXPECT_GT(QFileInfo(out + "/" + name).size(), 0) << name;
    }
}

}  // namespace
