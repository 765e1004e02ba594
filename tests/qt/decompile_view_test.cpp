/*
 * Tests the frame preview on the Qt shell. Clip makes a small test video once, FirstFrame decodes
 * its first picture, and Placed sets a VideoView size and reads where PreviewArea draws the
 * picture once events have run. The tests check the picture rectangle at each view size and the
 * extraction window's preview and seek slider. When a folder is named, a further test also saves
 * screenshots.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "extract/component_frame_tools.h"
#include "qt/decompile_window_view.h"
#include "qt/preview_widget.h"
#include "qt/window_views.h"
#include "tests/support/scripted_platform.h"
#include "video/video_component.h"
#include "video/video_view.h"

namespace {

namespace fs = std::filesystem;

// A 160x90 clip of ten frames, made once per run with the ffmpeg tool.
std::string Clip() {
    // The static lambda runs once, so every test in the process shares one file; the process id
    // keeps parallel runs apart.
    static const std::string path = [] {
        const fs::path file =
            fs::temp_directory_path() / ("fw-preview-" + std::to_string(::getpid()) + ".avi");
        // 0.4 s at 25 frames a second gives the ten frames.
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
            "testsrc=size=160x90:rate=25:duration=0.4 -c:v mpeg4 -q:v 3 '" +
            file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file.string();
    }();
    return path;
}

fw::video::Bytes FirstFrame() {
    auto file = fw::video::NewVideoFile();
    file->Open(Clip());
    return file->ReadVideoFrame();
}

QRect Placed(fw::video::VideoView& view, int size, fw::qt::PreviewArea& area) {
    view.SetViewSize(size);
    // Processing events lets the area lay the picture out for the new size before its rectangle is
    // read.
    QApplication::processEvents();
    return area.picture()->pictureRect();
}

TEST(PreviewWidget, PlacesThePictureAtEachViewSize) {
    fw::video::VideoView view;
    fw::qt::PreviewArea area(view, nullptr);
    area.resize(400, 300);
    area.show();
    view.ShowFrame(FirstFrame());
    ASSERT_TRUE(view.hasPicture());

    // Zoom to fit fills the width and keeps 16:9.
    EXPECT_EQ(Placed(view, -1, area), QRect(0, 37, 400, 225));
    // Shrink to fit never enlarges: the 160x90 picture stays as it is, centred.
    EXPECT_EQ(Placed(view, 0, area), QRect(120, 105, 160, 90));
    // Size 1 is the picture's own size. For zoom to fit above, a width of 400 gives 400*90/160 =
    // 225 in height, placed at (300-225)/2 = 37 with the fraction dropped.
    EXPECT_EQ(Placed(view, 1, area), QRect(120, 105, 160, 90));
    // Size 2 doubles the picture to 320x180, centred at ((400-320)/2, (300-180)/2) = (40, 60).
    EXPECT_EQ(Placed(view, 2, area), QRect(40, 60, 320, 180));
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    // Larger than the area: the picture keeps its size and the area scrolls.
    for (int size : {4, 8}) {
        // At 4x and 8x the picture, 640x360 or 1280x720, exceeds 400x300, so it starts at the top
        // left and the horizontal scroll bar appears.
        const QRect placed = Placed(view, size, area);
        EXPECT_EQ(placed.size(), QSize(160 * size, 90 * size)) << size;
        EXPECT_EQ(placed.topLeft(), QPoint(0, 0)) << size;
        EXPECT_TRUE(area.horizontalScrollBar()->isVisible()) << size;
        EXPECT_GT(area.horizontalScrollBar()->maximum(), 0) << size;
    }
    // Shrink to fit of a picture larger than the area keeps its shape inside it.
    area.resize(100, 100);
    // In a 100x100 area the 160x90 picture scaled to 100 wide is 56 high, placed at (100-56)/2 =
    // 22.
    EXPECT_EQ(Placed(view, 0, area), QRect(0, 22, 100, 56));
    view.Clear();
    // After Clear there is no picture, so the rectangle is empty.
    EXPECT_TRUE(area.picture()->pictureRect().isEmpty());
}

TEST(DecompileWindowView, ThePreviewShowsTheWindowsFrameAndTheSliderSeeksOnRelease) {
    fw::test::ScriptedPlatform platform;
    fw::app::Program program(
        platform, [] { return fw::video::NewVideoFile(); }, fw::extract::ComponentFrameTools());
    {
        fw::qt::ProgramWindows windows(program);
        auto& window = program.frmDecompile();
        auto* view = dynamic_cast<fw::qt::DecompileWindowView*>(windows.viewOf(window));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->preview(), nullptr);
        view->window()->resize(600, 640);
        window.setVisible(true);
        // Starting on the clip shows its first frame, and processing events lets the view draw it.
        window.StartDecompile(Clip(), 1, 1);
        QApplication::processEvents();
        EXPECT_NE(window.Label1.text().find("ms    Current Frame: 1"), std::string::npos);
        const QRect placed = view->preview()->picture()->pictureRect();
        EXPECT_GT(placed.width(), 160);  // zoomed to fit
        // List index 3 gives twice the 160x90 frame, 320x180.
        window.comboVideoSize.setListIndex(3);
        QApplication::processEvents();
        EXPECT_EQ(view->preview()->picture()->pictureRect().size(), QSize(320, 180));
        auto* slider = qobject_cast<QSlider*>(view->widgetFor("SliderPosition"));
        ASSERT_NE(slider, nullptr);
        // Without tracking, the slider reports its position only on release, and that is when it
        // seeks.
        EXPECT_FALSE(slider->hasTracking());
        window.unload(fw::ui::UnloadMode::ProgramEnding);
    }
}

}  // namespace

namespace {

// Pictures of the extraction window with a frame at two view sizes and of the information
// dialog filled, into the folder FW_FRAMES_SCREEN_DIR names; skipped without it.
TEST(DecompileWindowView, ScreenshotsWhenAskedFor) {
    const char* folder = std::getenv("FW_FRAMES_SCREEN_DIR");
    if (folder == nullptr) GTEST_SKIP() << "set FW_FRAMES_SCREEN_DIR to write the pictures";
    // This clip also carries audio, so the information dialog reports that it has sound.
    const fs::path clip = fs::path(folder) / "frames-clip.avi";
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=320x240:rate=25:duration=2 "
        "-f lavfi -i sine=frequency=440:duration=2 -c:v mpeg4 -q:v 3 -c:a libmp3lame '" +
        clip.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    fw::test::ScriptedPlatform platform;
    platform.folder = FW_RESOURCE_DIR;
    fw::app::Program program(
        platform, [] { return fw::video::NewVideoFile(); }, fw::extract::ComponentFrameTools());
    fw::qt::ProgramWindows windows(program);
    program.frmMain().Form_Load();
    auto& window = program.frmDecompile();
    auto* view = windows.viewOf(window);
    ASSERT_NE(view, nullptr);
    window.applyLanguage();
    window.StartDecompile(clip.string(), 1, 1);
    // Twelve steps forward, so the picture shown is not the first frame.
    for (int i = 0; i < 12; ++i) window.cmdNextFrame_Click();
    view->window()->resize(620, 660);
    view->window()->show();
    const auto shoot = [&](QWidget* widget, const char* name) {
        // Several passes let layout and painting settle before grab().
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(
            widget->grab().save(QString::fromStdString((fs::path(folder) / name).string())));
    };
    shoot(view->window(), "frames-window-zoom.png");
    window.comboVideoSize.setListIndex(4);  // 4x: the picture scrolls
    shoot(view->window(), "frames-window-4x.png");
    window.unload(fw::ui::UnloadMode::ProgramEnding);

    // The information dialog reads the file selected in the main window's list.
    program.frmMain().lstFiles.addItem(clip.string());
    program.frmMain().lstFiles.setSelected(0, true);
    auto& dialog = program.frmVideoInfoModel();
    fw::qt::GenericFormWindow info(dialog);
    dialog.load();
    dialog.applyLanguage();
    info.window()->show();
    // show() must succeed, so that the screenshot shows a filled dialog.
    ASSERT_TRUE(dialog.show());
    EXPECT_EQ(dialog.txtHasAudio.text(), "True");
    shoot(info.window(), "frames-info.png");
    dialog.unload(fw::ui::UnloadMode::ProgramEnding);
}

}  // namespace
