/*
 * Checks the Qt views that ProgramWindows builds over a Program running on the scripted platform,
 * with every video file a scripted fake. The fixture creates the program first, because
 * ProgramWindows is built from it, and then looks up the main and settings views. Tests find
 * widgets by control name through widgetFor. They either read the widget to see the model's state
 * or click and type into it and then check the model. Form_Load runs only after the views exist,
 * so the start-up values it sets must reach widgets that are already built.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/program.h"
#include "qt/codec_settings_dialog.h"
#include "qt/main_window_view.h"
#include "qt/settings_window_view.h"
#include "qt/window_views.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/scripted_video_file.h"

namespace {

// The program's windows on the scripted platform, over fake video files.
class WindowViews : public ::testing::Test {
  protected:
    // Both ASSERT_NE checks stop the test before Form_Load if either view is not the expected Qt
    // class, so later casts through mainView and settingsView can rely on the view type.
    void SetUp() override {
        program = std::make_unique<fw::app::Program>(
            platform, [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        windows = std::make_unique<fw::qt::ProgramWindows>(*program);
        mainView = windows->viewOf(program->frmMain());
        settingsView = windows->viewOf(program->frmSettingsModel());
        ASSERT_NE(qobject_cast<fw::qt::MainWindowView*>(mainView), nullptr);
        ASSERT_NE(qobject_cast<fw::qt::SettingsWindowView*>(settingsView), nullptr);
        // Loading after the views are attached is what the start-up test relies on: the combo
        // texts, option state and output path it reads come from this call.
        program->frmMain().Form_Load();
    }
    // The windows are destroyed explicitly here, while the program and platform they were built
    // over still exist.
    void TearDown() override { windows.reset(); }
    // EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros can only be used in functions
    // returning void. A missing or differently typed widget is reported with its control name and
    // yields nullptr.
    template <typename W>
    W* mainWidget(const std::string& name) {
        auto* widget = qobject_cast<W*>(mainView->widgetFor(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The index picks one member of a control array; the default -1 is used for controls that are
    // not in an array, matching the index() < 0 test in names().
    template <typename W>
    W* settingsWidget(const std::string& name, int index = -1) {
        auto* widget = qobject_cast<W*>(settingsView->widgetFor(name, index));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // isVisibleTo asks whether the widget would be visible once its window is, so this works both
    // before and after the window is shown.
    bool shown(const std::string& name) {
        return mainView->widgetFor(name)->isVisibleTo(mainView->window());
    }

    fw::test::ScriptedPlatform platform;
    std::unique_ptr<fw::app::Program> program;
    std::unique_ptr<fw::qt::ProgramWindows> windows;
    fw::qt::FormWindow* mainView = nullptr;
    fw::qt::FormWindow* settingsView = nullptr;
};

// Lists controls as name plus index. For example, Label4 with index -1 and SkinLabel1 with index 0
// give " Label4 SkinLabel10". An empty list gives "", so a test can compare against "" and still
// print the offenders on failure.
std::string names(const std::vector<const fw::ui::Control*>& controls) {
    std::string text;
    for (const fw::ui::Control* control : controls) {
        text +=
            " " + control->name() + (control->index() < 0 ? "" : std::to_string(control->index()));
    }
    return text;
}

}  // namespace

TEST_F(WindowViews, EveryViewShowsAndPlacesEveryControlOfItsModel) {
    for (const auto& view : windows->views()) {
        for (const auto& control : view->form().controls()) {
            // Controls of kind Invisible have no widget, so they must not be shown; every other
            // control of every form must be.
            const bool workList = control->kind() == fw::ui::ControlKind::Invisible;
            EXPECT_EQ(view->shows(*control), !workList)
                << view->form().name() << "." << control->name() << control->index();
        }
        // A control the view has no place for would end up at the bottom of the window.
        EXPECT_EQ(names(view->unplaced()), "") << view->form().name() << " does not place these";
    }
    auto* main = qobject_cast<QMainWindow*>(mainView->window());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "Framewright&Decompiler");
    EXPECT_EQ(main->statusBar(), mainView->widgetFor("StatusBar1"));
    // The status bar holds one label per panel, four in all, as the status test also expects.
    EXPECT_EQ(main->statusBar()->findChildren<QLabel*>().size(), 4);
    EXPECT_EQ(mainView->widgetFor("tlbSkin")->findChildren<QToolButton*>().size() >= 6, true);
    EXPECT_TRUE(mainWidget<QLabel>("Label4")->wordWrap());
    EXPECT_EQ(mainWidget<QListWidget>("lstFiles")->selectionMode(),
              QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(settingsView->window()->windowTitle(), "Output Video Settings");
}

TEST_F(WindowViews, StartUpStateReachesTheWidgetsAndTheTypeButtonsSwitchTheOptionFrames) {
    EXPECT_EQ(mainWidget<QComboBox>("cmbFramerateAVI")->currentText(), "23.97");
    EXPECT_EQ(mainWidget<QComboBox>("cmbAVICodecs")->currentText(), "Codec A");
    EXPECT_TRUE(mainWidget<QAbstractButton>("optPath")->isChecked());
    EXPECT_EQ(mainWidget<QLineEdit>("txtOutPath")->text(), "/home/user/Converted Video");
    program->frmMain().setVisible(true);
    EXPECT_TRUE(mainView->window()->isVisible());
    EXPECT_TRUE(shown("rgavi"));
    EXPECT_FALSE(shown("MPEGFrame"));
    // The AVI frame's geometry is taken while it is in front, to compare with the MPEG frame once
    // that takes its place.
    const QRect aviPlace = mainView->widgetFor("rgavi")->geometry();

    // A click on the widget must reach the model's option, and the other type options must clear,
    // as the next two checks confirm.
    mainWidget<QAbstractButton>("optToMpeg")->click();
    EXPECT_TRUE(program->frmMain().optToMpeg.checked());
    EXPECT_FALSE(mainWidget<QAbstractButton>("optToAvi")->isChecked());
    for (const char* frame : {"rgavi", "rgwm", "RMFrame"}) EXPECT_FALSE(shown(frame)) << frame;
    EXPECT_TRUE(shown("MPEGFrame"));
    // The stacked frames share one place of one size whichever is in front.
    QCoreApplication::processEvents();
    EXPECT_EQ(mainView->widgetFor("MPEGFrame")->geometry(), aviPlace);
    EXPECT_GT(aviPlace.height(), 40);

    // Picking MPEG-2 must change the bitrate combo through the model; only the text it then shows
    // is checked.
    mainWidget<QAbstractButton>("rbMPEG2")->click();
    EXPECT_EQ(mainWidget<QComboBox>("cmbVideoBitrateMPEG")->currentText(), "2376");
}

TEST_F(WindowViews, StatusTextPanelTakesTheRoomTheNarrowFiguresLeave) {
    // Panels 0 to 2 hold short figures and panel 3 holds the long file text; the layout is checked
    // after the window is shown and events are processed.
    auto& status = program->frmMain().StatusBar1;
    status.setPanel(0, "Elapsed: 00:00:30");
    status.setPanel(1, "Remaining: 00:01:30");
    status.setPanel(2, "Complite over: 25%");
    status.setPanel(3, "Reading  holiday in the mountains, second week, evening.avi...");
    program->frmMain().setVisible(true);
    QCoreApplication::processEvents();
    auto* bar = qobject_cast<QStatusBar*>(mainView->widgetFor("StatusBar1"));
    ASSERT_NE(bar, nullptr);
    std::vector<QLabel*> panels;
    for (int i = 1; i <= 4; ++i)
        panels.push_back(bar->findChild<QLabel*>(QStringLiteral("panel%1").arg(i)));
    ASSERT_EQ(std::count(panels.begin(), panels.end(), nullptr), 0);
    for (QLabel* panel : panels) {
        // Each label's content area must be at least as wide as its text in its own font, so no
        // figure is clipped.
        EXPECT_GE(panel->contentsRect().width(),
                  panel->fontMetrics().horizontalAdvance(panel->text()))
            << panel->text().toStdString() << " is cut off";
    }
    // Each figure panel must be less than half as wide as the text panel, which takes the rest of
    // the bar.
    for (int i = 0; i < 3; ++i) EXPECT_LT(panels[i]->width() * 2, panels[3]->width()) << i;
    // A longer file name is cut off rather than widening the window.
    const int windowWidth = mainView->window()->width();
    // A name of 400 characters, far wider than the window, must leave the window width unchanged.
    status.setPanel(3, "Reading  " + std::string(400, 'x') + ".avi...");
    QCoreApplication::processEvents();
    EXPECT_EQ(mainView->window()->width(), windowWidth);
}

TEST_F(WindowViews, VideoSettingsOpensTheSettingsWindowWhoseRulesActOnTyping) {
    std::vector<std::string> seen;
    // The modal action runs while the settings dialog is shown modally, so these steps see the
    // live window. The steps typed in seen record its visibility before and after, the width field
    // after typing, and the start field after the arrows.
    platform.modalActions["frmSettings"] = [&](fw::ui::Form&) {
        seen.push_back(settingsView->window()->isVisible() ? "visible" : "hidden");
        auto* width = settingsWidget<QLineEdit>("txtFrameWidth");
        // Selecting all first makes the typed "5" replace the field's text; the field then reads
        // "10", which shows that the settings rules react to typing.
        width->selectAll();
        QTest::keyClicks(width, "5");
        seen.push_back(width->text().toStdString());
        auto* start = settingsWidget<QLineEdit>("txtStartPosition");
        // Two clicks on the first arrow button of the up-down control move the start position
        // field to "2".
        auto arrows = settingsView->widgetFor("UpDownStartPosition")->findChildren<QToolButton*>();
        arrows.at(0)->click();
        arrows.at(0)->click();
        seen.push_back(start->text().toStdString());
        // Command2 must close the dialog, so the last entry reads hidden and showModal returns to
        // the click below.
        settingsWidget<QAbstractButton>("Command2")->click();
        seen.push_back(settingsView->window()->isVisible() ? "visible" : "hidden");
    };
    mainWidget<QAbstractButton>("cmdVideoSett")->click();
    EXPECT_EQ(seen, (std::vector<std::string>{"visible", "10", "2", "hidden"}));
    // SkinLabel1 is an array control, so index 0 picks the label whose text is checked after the
    // dialog has closed.
    EXPECT_EQ(settingsWidget<QLabel>("SkinLabel1", 0)->text(), "Conversion limits:");
}

TEST_F(WindowViews, ScreenshotsWhenAskedFor) {
    // Screenshots are written only when FW_SCREENSHOT_DIR names a folder; otherwise the test is
    // skipped, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("FW_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set FW_SCREENSHOT_DIR to write the windows' pictures";
    program->frmMain().lstFiles.addItem("/home/user/Videos/holiday.avi");
    program->frmMain().lstFiles.addItem("/home/user/Videos/a much longer file name here.mpg");
    program->frmMain().StatusBar1.setPanel(0, "Converting holiday.avi");
    program->frmMain().ProgressBar1.setValue(40);
    mainView->window()->show();
    program->frmSettingsModel().setVisible(true);
    // qWait lets Qt lay out and paint the windows before grab takes their picture; the shorter
    // waits after each change serve the same purpose.
    QTest::qWait(50);
    EXPECT_TRUE(mainView->window()->grab().save(folder + "/main-offscreen.png"));
    EXPECT_TRUE(settingsView->window()->grab().save(folder + "/settings.png"));
    program->frmMain().optToMpeg.setChecked(true);
    QTest::qWait(20);
    EXPECT_TRUE(mainView->window()->grab().save(folder + "/main-mpeg.png"));
    // Setting the frame-size list index through the model changes the settings window before its
    // second picture is taken.
    program->frmSettingsModel().ComboFrameSize.setListIndex(14);
    QTest::qWait(20);
    EXPECT_TRUE(settingsView->window()->grab().save(folder + "/settings-custom.png"));
    fw::qt::CodecSettingsDialog codec(
        {"MPEG-4 Part 2 Video", true, 75, true, 1800, false, true, 0});
    codec.show();
    QTest::qWait(20);
    EXPECT_TRUE(codec.grab().save(folder + "/codec-settings.png"));
}
