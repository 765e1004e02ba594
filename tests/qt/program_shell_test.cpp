/*
 * Runs the assembled Program on a real QtPlatform with scripted video files and a per-test
 * QSettings folder. The fixture builds the program and wraps its main and settings forms in their
 * Qt views. It registers both views with the platform, then loads and shows the main form without
 * any event loop. Tests close the main window directly, during a copy, or with SIGTERM through
 * SessionEndWatcher. In each case they check that settings are saved, onEnd fires once and a
 * running copy ends with its output closed. Other tests check the file list's context menu and
 * where the program folder is found.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "app/program.h"
#include "convert/copy_loop.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "qt/session_end.h"
#include "qt/settings_window_view.h"
#include "tests/support/scripted_video_file.h"

namespace {

// The program as main.cpp puts it together, on the real Qt platform, with fake video files and
// the settings in a folder of the test's own.
class ProgramOnQt : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        // Redirected before the Program is built, so everything it reads or saves goes to the
        // test's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        platform.onEnd = [this] { ++ends; };
        program = std::make_unique<fw::app::Program>(
            platform, [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        mainView = std::make_unique<fw::qt::MainWindowView>(program->frmMain());
        settingsView = std::make_unique<fw::qt::SettingsWindowView>(program->frmSettingsModel());
        // Registered so the platform shows these forms through these views.
        platform.addWindow(*mainView);
        platform.addWindow(*settingsView);
        // Loaded and shown directly, not through showModal, so no loop runs; tests that need one
        // call exec themselves.
        program->frmMain().Form_Load();
        program->frmMain().setVisible(true);
    }
    // Windows the platform made go first, then the views are unregistered before they are
    // destroyed, so the platform holds no view that no longer exists.
    void TearDown() override {
        platform.releaseWindows();
        platform.removeWindow(*settingsView);
        platform.removeWindow(*mainView);
        settingsView.reset();
        mainView.reset();
    }

    QTemporaryDir settingsFolder;
    fw::qt::QtPlatform platform;
    int ends = 0;
    std::unique_ptr<fw::app::Program> program;
    std::unique_ptr<fw::qt::MainWindowView> mainView;
    std::unique_ptr<fw::qt::SettingsWindowView> settingsView;
};

}  // namespace

TEST_F(ProgramOnQt, ClosingTheMainWindowSavesTheSettingsAndEndsTheProgram) {
    program->frmMain().txtOutPath.setText("/data/out");
    // The close runs synchronously: onEnd has fired and the settings are on disk when close
    // returns.
    mainView->window()->close();
    EXPECT_EQ(ends, 1);
    QSettings stored("KVL Framewright", "KVL Framewright");
    EXPECT_EQ(stored.value("VideoSettings/OutPath").toString(), "/data/out");
    EXPECT_EQ(stored.value("VideoSettings/Language").toString(), "English.ini");
    EXPECT_EQ(stored.value("VideoSettings/Convert Video").toString().isEmpty(), false);
}

namespace {

// Gives the scripted source of `program` more frames and audio than any test lets it copy, and
// opens it and creates the output as a conversion does before its copy loop.
void PrepareCopy(fw::app::FrmMain& main) {
    // Valid because the fixture's factory makes only ScriptedVideoFile objects.
    auto& in = static_cast<fw::test::ScriptedVideoFile&>(*main.VideoFileIn);
    for (int i = 1; i <= 1000; ++i) {
        // 1000 frames and 1000 audio blocks, the second values stepping by 40 and 30.
        in.frames.push_back({{1, 2, 3}, i * 40});
        in.audioBlocks.push_back({{4, 5}, i * 30});
    }
    in.Open("/clips/a.avi");
    main.VideoFileOut->Create("/out/a.avi", 1);
    // Marks a conversion in progress, as the copy loop would find it.
    main.Converting = true;
}

}  // namespace

TEST_F(ProgramOnQt, ClosingTheMainWindowDuringACopyFinalisesTheOutputSavesAndLeavesTheLoop) {
    QObject scope;
    auto& main = program->frmMain();
    PrepareCopy(main);
    auto& out = static_cast<fw::test::ScriptedVideoFile&>(*main.VideoFileOut);
    main.txtOutPath.setText("/data/during");
    int steps = 0;
    fw::convert::CopyEnd end{};
    // Inside the main loop, as a click on Convert would run it; the fifth step's events close
    // the main window.
    QTimer::singleShot(0, &scope, [&] {
        fw::convert::CopyHooks hooks = main.ConversionHooks();
        // Wraps the program's own doEvents, captured by value so the wrapper can still call it.
        hooks.doEvents = [&, events = hooks.doEvents] {
            if (++steps == 5) {
                // Posted rather than called, so the close is delivered by the events() call that
                // follows, during step 5.
                QTimer::singleShot(0, &scope, [&] { mainView->window()->close(); });
            }
            events();
        };
        end = fw::convert::copyStreams(*main.VideoFileIn, *main.VideoFileOut,
                                       {100000, false, true, true}, hooks);
    });
    // exec returns once closing the window has ended the program.
    EXPECT_EQ(QCoreApplication::exec(), 0);

    // The copy reports Ended after exactly five steps, so no step ran after the close.
    EXPECT_EQ(end, fw::convert::CopyEnd::Ended);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(out.outputClosed);
    EXPECT_EQ(out.calls.back(), "Close");
    // Main is unloaded and its output file released, the output's last call being Close.
    EXPECT_FALSE(main.loaded());
    EXPECT_FALSE(main.VideoFileOut);
    QSettings stored("KVL Framewright", "KVL Framewright");
    EXPECT_EQ(stored.value("VideoSettings/OutPath").toString(), "/data/during");
}

#ifdef Q_OS_UNIX
TEST_F(ProgramOnQt, ATerminationSignalDuringACopyEndsTheProgramAsClosingTheWindowDoes) {
    QObject scope;
    auto& main = program->frmMain();
    // The watcher unloads the main form as a session end, unless the program is already ending.
    fw::qt::SessionEndWatcher sessionEnd([&] {
        if (!platform.ending()) main.unload(fw::ui::UnloadMode::SessionEnding);
    });
    PrepareCopy(main);
    auto& out = static_cast<fw::test::ScriptedVideoFile&>(*main.VideoFileOut);
    main.txtOutPath.setText("/data/signalled");
    fw::convert::CopyEnd end{};
    QTimer::singleShot(0, &scope, [&] {
        // Raised before the copy starts; the copy still ends with Ended, output closed and
        // settings saved, as the window-close test does.
        std::raise(SIGTERM);
        end = fw::convert::copyStreams(*main.VideoFileIn, *main.VideoFileOut,
                                       {100000, false, true, true}, main.ConversionHooks());
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_EQ(end, fw::convert::CopyEnd::Ended);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(out.outputClosed);
    QSettings stored("KVL Framewright", "KVL Framewright");
    EXPECT_EQ(stored.value("VideoSettings/OutPath").toString(), "/data/signalled");
}
#endif

TEST_F(ProgramOnQt, RightClickOnTheEmptyListOpensTheMenuWithOnlyAddEnabled) {
    auto* list = qobject_cast<QListWidget*>(mainView->widgetFor("lstFiles"));
    ASSERT_NE(list, nullptr);
    std::vector<std::pair<std::string, bool>> entries;
    // The right click opens the menu in its own loop, so this shot runs inside it, records each
    // entry and closes the menu to let mouseClick return.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            entries.emplace_back(action->text().toStdString(), action->isEnabled());
        }
        menu->close();
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    // With the list empty, only Add is enabled.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{"Add", true},
                                                                  {"Remove Item", false},
                                                                  {"Remove All", false},
                                                                  {"Video Information", false}}));
}

TEST_F(ProgramOnQt, ProgramFolderIsTheExecutablesWhenTheLanguageFilesAreBesideIt) {
    // The build copies the resources beside every executable, this test's too.
    EXPECT_EQ(platform.programFolder(),
              QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString());
    EXPECT_GT(program->frmMain().ImageCombo1.itemCount(), 0);  // the shipped languages were found
}
