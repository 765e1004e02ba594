#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "qt/settings_window_view.h"
#include "tests/support/scripted_video_file.h"

namespace {

// The program as main.cpp puts it together, on the real Qt platform, with fake video files and
// the settings in a folder of the test's own.
class ProgramOnQt : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        platform.onEnd = [this] { ++ends; };
        program = std::make_unique<fw::app::Program>(
            platform, [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        mainView = std::make_unique<fw::qt::MainWindowView>(program->frmMain());
        settingsView = std::make_unique<fw::qt::SettingsWindowView>(program->frmSettingsModel());
        platform.addWindow(*mainView);
        platform.addWindow(*settingsView);
        program->frmMain().Form_Load();
        program->frmMain().setVisible(true);
    }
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
    mainView->window()->close();
    EXPECT_EQ(ends, 1);
    QSettings stored("KVL Framewright", "KVL Framewright");
    EXPECT_EQ(stored.value("VideoSettings/OutPath").toString(), "/data/out");
    EXPECT_EQ(stored.value("VideoSettings/Language").toString(), "English.ini");
    EXPECT_EQ(stored.value("VideoSettings/Convert Video").toString().isEmpty(), false);
}

TEST_F(ProgramOnQt, RightClickOnTheEmptyListOpensTheMenuWithOnlyAddEnabled) {
    auto* list = qobject_cast<QListWidget*>(mainView->widgetFor("lstFiles"));
    ASSERT_NE(list, nullptr);
    std::vector<std::pair<std::string, bool>> entries;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            entries.emplace_back(action->text().toStdString(), action->isEnabled());
        }
        menu->close();
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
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
