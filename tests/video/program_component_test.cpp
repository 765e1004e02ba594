// The main window started over the component's real video files rather than scripted ones.

#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/support/scripted_platform.h"
#include "video/video_component.h"

namespace fw::test {
namespace {

// Starts the main window over the component's output object. It checks that loading the form fills
// each codec list with named entries, selects the first entry of each, and that the output's codec
// indices run one above the list indices.
TEST(StartupWithTheComponent, TheRealOutputObjectFillsEveryCodecList) {
    ScriptedPlatform platform;
    app::Program program(platform, [] { return video::NewVideoFile(); });
    program.frmMain().Form_Load();
    auto& m = program.frmMain();
    for (auto* list : {&m.cmbAVICodecs, &m.cmbWMVCodecs, &m.cmbRMCodecs}) {
        ASSERT_GT(list->itemCount(), 0) << list->name();
        EXPECT_EQ(list->listIndex(), 0) << list->name();
        for (const auto& name : list->items()) EXPECT_FALSE(name.empty()) << list->name();
    }
    // The AVI list stands at index 0, and the output reports codec 1.
    EXPECT_EQ(m.VideoFileOut->AVICodecIndex(), 1);
    m.cmbWMVCodecs.setListIndex(m.cmbWMVCodecs.itemCount() - 1);
    // With n entries, list index n - 1 must reach the output as profile n.
    EXPECT_EQ(m.VideoFileOut->WMVProfileIndex(), m.cmbWMVCodecs.itemCount());
    // Closing the window has to end the program through the platform.
    m.closeRequested();
    EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace fw::test
