/*
 * Checks how the shipped skin reaches the Qt windows. The fixture builds the program on the
 * scripted platform with resources from FW_RESOURCE_DIR, wraps it in ProgramWindows, and loads the
 * main form so its view can be looked up. Tests then read the style sheets, icons, titles and
 * texts the views carry, and separately test the style sheet builder for light and dark, the
 * splash screen and the system facts text. A last test, skipped unless FW_SKIN_SCREENS_DIR is set,
 * saves pictures of three windows for each language file, under a dark palette when asked.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSplashScreen>
#include <QTemporaryDir>

#include "app/program.h"
#include "qt/qt_platform.h"
#include "qt/skin_style.h"
#include "qt/system_info_dialog.h"
#include "qt/window_views.h"
#include "shell/skin_file.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/scripted_video_file.h"

namespace {

// The program's windows in the shipped skin, on the scripted platform.
class SkinOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        platform.folder = FW_RESOURCE_DIR;
        program = std::make_unique<fw::app::Program>(
            platform, [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        windows = std::make_unique<fw::qt::ProgramWindows>(*program);
        program->frmMain().Form_Load();
        mainView = windows->viewOf(program->frmMain());
        // A fatal failure in SetUp stops the test, so every test body may use mainView without
        // checking it again.
        ASSERT_NE(mainView, nullptr);
    }
    // Only the windows are reset here; the other members are then destroyed in reverse order of
    // declaration, so the views go before the program and the platform they were built on.
    void TearDown() override { windows.reset(); }

    fw::test::ScriptedPlatform platform;
    std::unique_ptr<fw::app::Program> program;
    std::unique_ptr<fw::qt::ProgramWindows> windows;
    fw::qt::FormWindow* mainView = nullptr;
};

TEST_F(SkinOnScreen, TheMainWindowItsControlsAndItsToolbarTakeTheSkinsLooks) {
    EXPECT_FALSE(fw::qt::desktopIsDark());  // offscreen: the light palette
    EXPECT_TRUE(mainView->window()->styleSheet().contains("#f4f6fa"));
    // Each control's sheet is built for its kind, so a button's sheet names the QPushButton
    // selector and carries the corner radius the skin gives buttons.
    const QString button = mainView->widgetFor("cmdConvert")->styleSheet();
    EXPECT_TRUE(button.contains("QPushButton")) << button.toStdString();
    EXPECT_TRUE(button.contains("border-radius: 5px"));
    // Each of these three controls gets a sheet that names the Qt class selector of its own kind.
    EXPECT_TRUE(mainView->widgetFor("Frame2")->styleSheet().contains("QGroupBox::title"));
    EXPECT_TRUE(mainView->widgetFor("optPath")->styleSheet().contains("QRadioButton"));
    EXPECT_TRUE(mainView->widgetFor("StatusBar1")->styleSheet().contains("QStatusBar"));
    // Kinds outside the skin's table keep the desktop's look.
    EXPECT_TRUE(mainView->widgetFor("txtOutPath")->styleSheet().isEmpty());
    EXPECT_TRUE(mainView->widgetFor("lstFiles")->styleSheet().isEmpty());
    // Each of the six toolbar actions, found through the main form's control of that name, must
    // carry an icon and a tooltip.
    for (const char* name : {"Add", "Remove", "Convert", "Decompiler", "Help", "About"}) {
        const QAction* action = mainView->actionFor(program->frmMain().control(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
        EXPECT_FALSE(action->toolTip().isEmpty()) << name;
    }
}

TEST_F(SkinOnScreen, DialogsShowTheirSkinTitleAndTheAboutBoxItsTexts) {
    // frmSettings() is called only to make the settings form and its view; the title is then read
    // through the view of the settings model.
    program->frmSettings();
    EXPECT_EQ(windows->viewOf(program->frmSettingsModel())->window()->windowTitle(),
              "Output Video Settings");
    fw::shell::FrmAbout& about = program->frmAbout();
    // applyLanguage fills the About form's texts before they are read back from its labels.
    about.applyLanguage();
    fw::qt::FormWindow* view = windows->viewOf(about);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window()->windowTitle(), "ABOUT");
    EXPECT_EQ(qobject_cast<QLabel*>(view->widgetFor("lblVersion"))->text(), "Version 1.0.0.0");
    EXPECT_EQ(qobject_cast<QLabel*>(view->widgetFor("lblTitle"))->text(),
              "KVL Framewright&Decompiler");
    EXPECT_TRUE(view->widgetFor("cmdOK")->styleSheet().contains("QPushButton"));
    // No control of the About form may be left in the view's unplaced list.
    EXPECT_TRUE(view->unplaced().empty());
    // Clicking OK through the real button must unload the About form, not just hide its window.
    qobject_cast<QAbstractButton*>(view->widgetFor("cmdOK"))->click();
    EXPECT_FALSE(about.loaded());
}

TEST(SkinStyle, ADarkDesktopTakesTheDarkValues) {
    const fw::shell::SkinFile skin =
        fw::shell::ReadSkinFile(std::string(FW_RESOURCE_DIR) + "/FWSkin.skn");
    const auto* look = skin.look("DefaultButt").get();
    ASSERT_NE(look, nullptr);
    // The same look gives different colours for a light and a dark desktop, and the dark sheet
    // must not keep the light sheet's value.
    const QString light = fw::qt::controlStyleSheet(look, fw::ui::ControlKind::Button, false);
    const QString dark = fw::qt::controlStyleSheet(look, fw::ui::ControlKind::Button, true);
    EXPECT_TRUE(light.contains("#ffffff"));
    EXPECT_TRUE(dark.contains("#2b3039"));
    EXPECT_FALSE(dark.contains("#ffffff"));
    // With no look the builder returns an empty sheet.
    EXPECT_TRUE(fw::qt::controlStyleSheet(nullptr, fw::ui::ControlKind::Button, false).isEmpty());
}

TEST(Splash, ThePictureShowsUntilClosedAndABrokenOneShowsNothing) {
    fw::qt::QtPlatform platform;
    // Counts only visible splash screens among the top-level widgets, so a splash that was made
    // but hidden counts as none.
    const auto splashes = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QSplashScreen*>(w) && w->isVisible()) ++count;
        }
        return count;
    };
    QTemporaryDir folder;
    const QString broken = folder.filePath("KVLFWS.spl");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A splash file that cannot be read as a picture: showSplash must then show no window at all.
    file.write("\x89PNG broken");
    file.close();
    platform.showSplash(broken.toStdString());
    EXPECT_EQ(splashes(), 0);
    // The shipped splash must appear and stay up until closeSplash takes it down.
    platform.showSplash(std::string(FW_RESOURCE_DIR) + "/KVLFWS.spl");
    EXPECT_EQ(splashes(), 1);
    platform.closeSplash();
    EXPECT_EQ(splashes(), 0);
}

TEST(SystemFacts, TheFactsABugReportNeeds) {
    // The video library text passed in must appear verbatim; the other lines are checked only for
    // their labels, since their values depend on the machine.
    const QString facts = fw::qt::systemFacts("FFmpeg: libavcodec 59");
    for (const char* line : {"Program: Framewright",
                             "Operating system: ", "Qt: ", "Video libraries: FFmpeg: libavcodec 59",
                             "Processor: ", "Memory: ", "Screen 1: "}) {
        EXPECT_TRUE(facts.contains(line)) << line << "\n" << facts.toStdString();
    }
}

}  // namespace

namespace {

// Pictures of the windows in the shipped skin, in English and in German, into the folder
// FW_SKIN_SCREENS_DIR names; skipped without it.
TEST(SkinPictures, MainWindowDialogAndAboutBox) {
    const QString folder = qEnvironmentVariable("FW_SKIN_SCREENS_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "FW_SKIN_SCREENS_DIR is not set";
    // FW_SKIN_DARK=1: the desktop's palette is a dark one.
    const bool dark = qEnvironmentVariableIsSet("FW_SKIN_DARK");
    // The palette is set before any window of the loop is made, so every window built below picks
    // it up.
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x2d, 0x2f, 0x33));
        palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe9, 0xef));
        palette.setColor(QPalette::Base, QColor(0x1e, 0x20, 0x24));
        palette.setColor(QPalette::Text, QColor(0xe6, 0xe9, 0xef));
        palette.setColor(QPalette::Button, QColor(0x3a, 0x3d, 0x42));
        palette.setColor(QPalette::ButtonText, QColor(0xe6, 0xe9, 0xef));
        QApplication::setPalette(palette);
    }
    for (const char* language : {"English.ini", "German.ini"}) {
        // A fresh platform and program for each language, so nothing from the previous language's
        // run carries over.
        fw::test::ScriptedPlatform platform;
        platform.folder = FW_RESOURCE_DIR;
        // The language file name goes into the in-memory store under the program's Language
        // setting before the program is made.
        platform.store.values[fw::test::MemorySettingsStore::path(
            "KVL Framewright", "VideoSettings", "Language")] = language;
        fw::app::Program program(platform,
                                 [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        fw::qt::ProgramWindows windows(program);
        program.frmMain().Form_Load();
        // Example: German.ini with the dark palette gives german-dark, so the main window is saved
        // as skin-main-german-dark.png.
        const QString tag = QString::fromLatin1(language).section('.', 0, 0).toLower() +
                            (dark ? QStringLiteral("-dark") : QString());
        const auto save = [&](const fw::ui::Form& form, const char* name) {
            QWidget* window = windows.viewOf(form)->window();
            // adjustSize gives the window its preferred size; a window narrower than 420 pixels is
            // widened so every picture has at least that width.
            window->adjustSize();
            if (window->width() < 420) window->resize(420, window->height());
            window->show();
            // processEvents lets the shown window lay out and paint before grab takes its picture.
            QApplication::processEvents();
            EXPECT_TRUE(window->grab().save(
                QStringLiteral("%1/skin-%2-%3.png").arg(folder, QString::fromLatin1(name), tag)));
            window->hide();
        };
        // Two sample entries, so the picture of the main window shows a filled list.
        program.frmMain().lstFiles.addItem("/home/user/Videos/holiday.avi");
        program.frmMain().lstFiles.addItem("/home/user/Videos/birthday.mpg");
        save(program.frmMain(), "main");
        program.frmSettings().applyLanguage();
        save(program.frmSettingsModel(), "settings");
        program.frmAbout().applyLanguage();
        save(program.frmAbout(), "about");
    }
}

}  // namespace
