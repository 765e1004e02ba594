/*
 * Drives the frame-extraction window against the scripted platform, frame tools and video file,
 * reading every effect back from recorded calls, saves and messages. The fixture builds and loads
 * the window once. Its hooks turn text lookups into "G" plus the key number and keep a pointer to
 * the video file the window creates. Start repeats how the launcher opens a source, so a test can
 * call it again to open another file on the same window. The tests cover opening and its failures,
 * stepping, seeking, playback, view size, single and continuous extraction, and how closing
 * differs from the program's end.
 */
#include "extract/frm_decompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/path.h"
#include "extract/image_formats.h"
#include "tests/support/scripted_frame_tools.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/scripted_video_file.h"

namespace fw::test {
namespace {

using extract::FrmDecompile;

constexpr char S = common::kNativeSeparator;

// Turns '/' into the native separator so one set of expected paths holds on every platform.
std::string P(const std::string& path) {  // "/v/clip.avi" in native separators
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', S);
    return native;
}

// A window on the scripted platform whose video file holds `frameCount` frames of 40 ms each;
// frame k (1-based) is the bytes {k} and leaves the position at 40 * k.
class DecompileTest : public ::testing::Test {
  protected:
    // Tests dereference `file` before any Start, so load() has already made the video file, and
    // later Starts reuse that same object.
    DecompileTest() {
        FrmDecompile::Hooks hooks;
        hooks.general = [](int number) { return "G" + std::to_string(number); };
        hooks.appTitle = [] { return std::string("Title"); };
        // The window takes the file through the returned unique_ptr, and `file` keeps a raw
        // pointer so tests can script and inspect it.
        hooks.makeVideoFile = [this] {
            auto made = std::make_unique<ScriptedVideoFile>();
            file = made.get();
            Script(*file);
            return made;
        };
        window = std::make_unique<FrmDecompile>(platform, script.tools(), std::move(hooks));
        window->load();
    }

    // Rebuilds the frames from frameCount. A test that changes frameCount must call this again
    // before Start. With the default of 5, the length is 200 ms.
    void Script(ScriptedVideoFile& f) {
        f.frames.clear();
        for (int k = 1; k <= frameCount; ++k) {
            f.frames.push_back({{static_cast<std::uint8_t>(k)}, 40 * k});
        }
        f.facts.frameCount = frameCount;
        f.facts.videoLength = 40 * frameCount;
    }

    // StartDecompile as the launcher runs it, then the window shown.
    void Start(const std::string& source = P("/v/clip.avi")) {
        window->bDonotClose = false;
        window->StartDecompile(source, 1, 1);
        window->bDonotClose = true;
        // Visibility follows whether the open succeeded.
        window->setVisible(window->bFileOpen);
    }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(file->calls.begin(), file->calls.end(), call));
    }
    std::vector<std::string> SavedPaths() const {
        std::vector<std::string> paths;
        for (const auto& save : script.saves) paths.push_back(save.path);
        return paths;
    }

    // Read only by Script.
    int frameCount = 5;
    ScriptedPlatform platform;
    FrameToolsScript script;
    ScriptedVideoFile* file = nullptr;
    std::unique_ptr<FrmDecompile> window;
};

TEST_F(DecompileTest, LoadsWithItsControlsAndJpegChosen) {
    EXPECT_EQ(window->caption(), "Video Decompiler");
    EXPECT_EQ(window->cmbFormat.listIndex(), 3);
    EXPECT_EQ(window->intFormat, 3);
    ASSERT_EQ(window->cmbFormat.itemCount(), 11);
    EXPECT_EQ(window->cmbFormat.items()[9], "j2k");
    EXPECT_EQ(window->comboVideoSize.items(),
              (std::vector<std::string>{"-1 Zoom To Fit", "0  Shrink To Fit", "1", "2", "4", "8"}));
    EXPECT_EQ(window->SliderPosition.maximum(), 100);
    EXPECT_EQ(window->SliderPosition.largeStep(), 5);
    EXPECT_EQ(window->control("Label12", 0).text(), "View Size");
    EXPECT_EQ(window->control("Label12", 1).text(), "Output Format");
    EXPECT_FALSE(window->Timer1.enabled());
}

// Button captions come through the General hook, so "G1005" shows that key 1005 was looked up.
TEST_F(DecompileTest, StartShowsTheFirstFrameItsFactsAndTheBatchLine) {
    Start();
    EXPECT_TRUE(window->bFileOpen);
    EXPECT_EQ(window->Label3.text(), "Decompiling File 1 of 1");
    EXPECT_EQ(window->Label1.text(), "Current Time: 40ms    Current Frame: 1");
    EXPECT_EQ(window->LabelFrameWidth.text(), "Frame Width:320");
    EXPECT_EQ(window->LabelFrameHeight.text(), "Frame Height:240");
    EXPECT_EQ(window->LabelFrameCount.text(), "Frame Count:5");
    EXPECT_EQ(window->cmdContExtraction.text(), "G1005");
    EXPECT_EQ(script.shown, video::Bytes{1});
    EXPECT_EQ(window->imageBytes, (video::Bytes{0xEE, 1}));
    // Beside the source, the frame folder is the whole path plus "_".
    EXPECT_EQ(window->outPath, P("/v/clip.avi_"));
    // Matches the first size item, "-1 Zoom To Fit".
    EXPECT_EQ(script.viewSize, -1);
}

TEST_F(DecompileTest, FrameFolderFollowsTheChosenFolderOrThePlannedOne) {
    window->outFolder = P("/out/");
    Start();
    EXPECT_EQ(window->outPath, P("/out//clip.avi_"));  // the doubled separator stays
    // A planned folder is used exactly as given, even when outFolder is set.
    window->plannedFolder = P("/out/renamed");
    Start();
    EXPECT_EQ(window->outPath, P("/out/renamed"));
}

TEST_F(DecompileTest, SecondSourceReplacesTheFactNumbers) {
    Start();
    file->facts.width = 240;
    // The width label is rebuilt from its caption and the new width, so 320 is replaced by 240
    // instead of having a number appended.
    Start(P("/v/other.avi"));
    EXPECT_EQ(window->LabelFrameWidth.text(), "Frame Width:240");
    // A caption the language gives in between is kept as the new base.
    window->LabelFrameWidth.setText("Breite:");
    Start();
    EXPECT_EQ(window->LabelFrameWidth.text(), "Breite:240");
}

TEST_F(DecompileTest, StepMovesTheSliderWithoutSeeking) {
    Start();
    // Two steps from frame 1 reach frame 3 at 120 ms. Steps read on in order without seeking.
    window->cmdNextFrame_Click();
    window->cmdNextFrame_Click();
    EXPECT_EQ(window->Label1.text(), "Current Time: 120ms    Current Frame: 3");
    EXPECT_EQ(window->SliderPosition.value(), 60);  // 120 * 100 / 200
    EXPECT_EQ(Count("Seek 120"), 0);
    EXPECT_TRUE(std::none_of(file->calls.begin(), file->calls.end(),
                             [](const std::string& c) { return c.rfind("Seek", 0) == 0; }));
}

TEST_F(DecompileTest, SliderMovedByTheUserSeeksIn64Bits) {
    Start();
    // A user move to 50 seeks to 50 * 200 / 100 = 100 ms. The label then shows the frame read
    // after that seek, frame 3 at 120 ms.
    window->SliderPosition.setValue(50);
    EXPECT_EQ(Count("Seek 100"), 1);
    EXPECT_EQ(window->Label1.text(), "Current Time: 120ms    Current Frame: 3");
    // A source of about eight hours: the product leaves 32 bits.
    file->facts.videoLength = 28'800'000;
    window->SliderPosition.setValue(75);
    // 75 * 28,800,000 = 2,160,000,000, which exceeds 2,147,483,647, so only a 64-bit product
    // yields 21,600,000.
    EXPECT_EQ(Count("Seek 21600000"), 1);
    EXPECT_EQ(FrmDecompile::SliderPercent(21'600'000, 28'800'000), 75);
    EXPECT_EQ(FrmDecompile::SliderTarget(1, 50), 0);   // 0.5 rounds to even
    EXPECT_EQ(FrmDecompile::SliderTarget(3, 50), 2);   // 1.5 rounds to even
    EXPECT_EQ(FrmDecompile::SliderPercent(5, 0), -1);  // no length: the slider stays
}

TEST_F(DecompileTest, EndOfStreamKeepsTheWindowWhileItMayNotClose) {
    // Changing frameCount takes effect only after Script rebuilds the frames.
    frameCount = 1;
    Script(*file);
    Start();
    // Stepping past the only frame reports "no Picture", but the file stays open because Start
    // left bDonotClose set.
    window->cmdNextFrame_Click();
    EXPECT_EQ(window->Label1.text(), "no Picture");
    EXPECT_TRUE(script.shown.empty());
    EXPECT_TRUE(window->bFileOpen);
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->imageBytes, (video::Bytes{0xEE, 1}));  // the last image stays
    window->cmdNextFrame_Click();                            // again: the same
    EXPECT_EQ(window->Label1.text(), "no Picture");
}

TEST_F(DecompileTest, SourceWithoutFramesClosesAndHidesDuringStart) {
    frameCount = 0;
    Script(*file);
    // With no frames and no video, the start closes the file, so the fact labels keep their bare
    // captions.
    file->facts.hasVideo = false;
    Start();
    EXPECT_FALSE(window->bFileOpen);
    EXPECT_EQ(window->Label1.text(), "no Picture");
    EXPECT_EQ(window->LabelFrameWidth.text(), "Frame Width:");
    EXPECT_EQ(Count("Close"), 1);
    EXPECT_NE(std::find(platform.calls.begin(), platform.calls.end(), "hide frmDecompile"),
              platform.calls.end());
}

TEST_F(DecompileTest, PlayStepsAtTheSourceRateAndStopsAtTheEnd) {
    Start();
    // Setting the rate after Start is enough: 1000 / 25 gives the 40 ms interval.
    file->facts.frameRate = 25;
    window->cmdPlayStopPlay_Click();
    EXPECT_TRUE(window->bPlaying);
    EXPECT_EQ(window->cmdPlayStopPlay.text(), "G1003");
    EXPECT_TRUE(window->Timer1.enabled());
    EXPECT_EQ(window->Timer1.interval(), 40);
    EXPECT_FALSE(window->SliderPosition.enabled());
    EXPECT_FALSE(window->cmdNextFrame.enabled());
    EXPECT_FALSE(window->cmdContExtraction.enabled());
    window->cmdExtractFrame_Click();  // refused while playing
    EXPECT_TRUE(script.saves.empty());
    // Four ticks read frames 2 to 5, and the fifth meets the end, which stops play and restores
    // the controls.
    for (int i = 0; i < 5; ++i) window->Timer1.tick();
    EXPECT_EQ(window->Label1.text(), "no Picture");
    EXPECT_FALSE(window->bPlaying);
    EXPECT_EQ(window->cmdPlayStopPlay.text(), "G1002");
    EXPECT_FALSE(window->Timer1.enabled());
    EXPECT_TRUE(window->SliderPosition.enabled());
    // 1000 / 29.97 is 33.37, giving 33. A zero rate falls back to 40 ms.
    EXPECT_EQ(FrmDecompile::PlaybackInterval(29.97), 33);
    EXPECT_EQ(FrmDecompile::PlaybackInterval(0), 40);
}

TEST_F(DecompileTest, ViewSizeRedrawsTheFrameAtTheNewSize) {
    Start();
    script.calls.clear();
    // Index 5 is the item "8". The frame is cleared, resized and shown again in that order.
    window->comboVideoSize.setListIndex(5);
    EXPECT_EQ(script.calls, (std::vector<std::string>{"Clear", "ViewSize 8", "ShowFrame"}));
    window->comboVideoSize.setListIndex(1);
    EXPECT_EQ(script.viewSize, 0);
}

TEST_F(DecompileTest, CloseHidesAndOnlyTheProgramsEndUnloads) {
    Start();
    window->cmdPlayStopPlay_Click();
    // Close stops playback and closes the file but keeps the window loaded. The close box is
    // refused, and only a program end unloads and releases the video file and the image.
    window->cmdClose_Click();
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(window->bPlaying);
    EXPECT_FALSE(window->bFileOpen);
    EXPECT_TRUE(window->loaded());
    EXPECT_FALSE(window->unload(ui::UnloadMode::CloseBox));
    EXPECT_TRUE(window->loaded());
    EXPECT_TRUE(window->unload(ui::UnloadMode::ProgramEnding));
    EXPECT_EQ(window->VideoFileIn, nullptr);
    EXPECT_EQ(window->ImageFile1, nullptr);
}

TEST_F(DecompileTest, OpenErrorsAreReportedAndTheWindowCloses) {
    // kErrorCannotOpen adds the advice line and the critical icon. The generic error below shows
    // only its text, and an unsupported file gets a fixed message with no icon.
    file->failures.emplace("Open", video::VideoError(video::kErrorCannotOpen, "no such file"));
    Start();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Error: no such file\r\nCheck file name or location.");
    EXPECT_EQ(platform.messages[0].icon, ui::MsgIcon::Critical);
    EXPECT_FALSE(window->bFileOpen);

    file->failures.clear();
    file->failures.emplace("Open", video::VideoError(video::kErrorGeneric, "damaged"));
    Start();
    EXPECT_EQ(platform.messages.back().text, "Error: damaged");

    file->failures.clear();
    file->supported = false;
    Start();
    EXPECT_EQ(platform.messages.back().text,
              "Specified file is not a video file or format is not supported");
    EXPECT_EQ(platform.messages.back().icon, ui::MsgIcon::None);
    window->cmdNextFrame_Click();  // nothing open: nothing happens
    EXPECT_EQ(Count("ReadVideoFrame"), 0);
}

TEST_F(DecompileTest, ExtractCurrentFrameNamesTheFileByFrameAndFormat) {
    Start();
    // Format index i saves as extract::ImageFormat i, named "Frame" plus the frame number plus
    // that index's extension, inside the frame folder.
    for (int index = 0; index < extract::kImageFormatCount; ++index) {
        window->cmbFormat.setListIndex(index);
        window->cmdExtractFrame_Click();
    }
    ASSERT_EQ(script.saves.size(), 11u);
    const char* extensions[] = {".bmp", ".gif", ".png", ".jpeg", ".tiff", ".emf",
                                ".wmf", ".pcx", ".tga", ".j2k",  ".ras"};
    for (int index = 0; index < 11; ++index) {
        EXPECT_EQ(script.saves[size_t(index)].path, P("/v/clip.avi_/Frame1") + extensions[index]);
        EXPECT_EQ(script.saves[size_t(index)].format, static_cast<extract::ImageFormat>(index));
        EXPECT_EQ(script.saves[size_t(index)].image, (video::Bytes{0xEE, 1}));
    }
    window->cmbFormat.setListIndex(-1);  // no format: nothing saved
    window->cmdExtractFrame_Click();
    EXPECT_EQ(script.saves.size(), 11u);
}

TEST_F(DecompileTest, ContinuousExtractionRunsToTheEndAndStaysFinished) {
    Start();
    // Starting at frame 1, the passes step to frames 2, 3, 4 and 5. The fifth pass meets the end
    // and saves frame 5 again, giving five saves.
    window->cmdContExtraction_Click();
    // Each pass steps first and saves second; the pass that meets the end saves once more.
    EXPECT_EQ(SavedPaths(), (std::vector<std::string>{
                                P("/v/clip.avi_/Frame2.jpeg"), P("/v/clip.avi_/Frame3.jpeg"),
                                P("/v/clip.avi_/Frame4.jpeg"), P("/v/clip.avi_/Frame5.jpeg"),
                                P("/v/clip.avi_/Frame5.jpeg")}));
    // bExtracting and the stop caption stay in place after the end until the button is clicked
    // again.
    EXPECT_TRUE(window->bExtracting);
    EXPECT_EQ(window->cmdContExtraction.text(), "G1004");
    EXPECT_FALSE(window->cmdNextFrame.enabled());
    window->cmdContExtraction_Click();  // back to idle
    EXPECT_FALSE(window->bExtracting);
    EXPECT_EQ(window->cmdContExtraction.text(), "G1005");
    EXPECT_TRUE(window->cmdNextFrame.enabled());
    EXPECT_TRUE(window->cmdPlayStopPlay.enabled());
    // Already at the end, a single pass saves frame 5 once more, making six saves.
    window->cmdContExtraction_Click();  // still at the end: one pass
    EXPECT_EQ(script.saves.size(), 6u);
}

TEST_F(DecompileTest, ContinuousExtractionStopsByButtonCloseOrProgramEnd) {
    struct Case {
        const char* name;
        std::function<void(FrmDecompile&, ScriptedPlatform&)> act;
        size_t saves;
    };
    const std::vector<Case> cases = {
        {"button", [](FrmDecompile& w, ScriptedPlatform&) { w.cmdContExtraction.click(); }, 2},
        {"close", [](FrmDecompile& w, ScriptedPlatform&) { w.cmdClose.click(); }, 2},
        {"program end", [](FrmDecompile&, ScriptedPlatform& p) { p.endProgram(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.saves.clear();
        Start();
        // The action fires after the second save, so every case stops with two saves.
        const int first = platform.doEventsCount + 5;  // during the second pass's yields
        platform.doEventsActions[first] = [&] { c.act(*window, platform); };
        window->cmdContExtraction_Click();
        // The loop has returned after the second pass, with frames left in the source.
        EXPECT_EQ(script.saves.size(), c.saves);
        // Of the three cases, only closing leaves bExtracting set while the program still runs.
        EXPECT_EQ(window->bExtracting && !platform.ended, std::string(c.name) == "close");
        // Cleared between rows so that one case's action and program end do not reach the next.
        platform.doEventsActions.clear();
        platform.ended = false;
    }
}

TEST_F(DecompileTest, FailedSaveIsToldOnceAndStopsTheExtraction) {
    Start();
    // The first save, of frame 2, fails. There is one message, the extraction stops, and the label
    // stays at frame 2, 80 ms.
    script.saveFailure = video::VideoError(video::kErrorImage, "disk full");
    window->cmdContExtraction_Click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("disk full"), std::string::npos);
    EXPECT_FALSE(window->bExtracting);
    EXPECT_EQ(window->cmdContExtraction.text(), "G1005");
    EXPECT_TRUE(window->cmdNextFrame.enabled());
    EXPECT_EQ(window->Label1.text(), "Current Time: 80ms    Current Frame: 2");
}

// With a writer that saves behind the loop, a failure comes to light one save later (or when
// the loop waits for the last save): it is still told once, and the extraction stops.
TEST_F(DecompileTest, FailedSaveBehindTheLoopIsToldOnce) {
    struct Case {
        const char* name;
        int failFromSave;  // the first save that fails (1-based); the source has six frames
    };
    for (const Case c : {Case{"early", 2}, Case{"the last frame", 5}}) {
        SCOPED_TRACE(c.name);
        script.saves.clear();
        script.calls.clear();
        // All script state the previous row touched is reset, including the pending failure and
        // the messages.
        script.pendingFailure.reset();
        script.savesBehind = true;
        script.savesBehindCalled = 0;
        script.failFromSave = c.failFromSave;
        platform.messages.clear();
        Start();
        window->cmdContExtraction_Click();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_NE(platform.messages[0].text.find("disk full"), std::string::npos);
        EXPECT_FALSE(window->bExtracting);
        EXPECT_EQ(window->cmdContExtraction.text(), "G1005");
        // The saves before the failing one succeed, so failFromSave - 1 are recorded: 1 for the
        // early row and 4 for the last frame.
        EXPECT_EQ(script.saves.size(), static_cast<std::size_t>(c.failFromSave - 1));
        // Finish is the wait for outstanding saves, and it comes last even after a failure.
        EXPECT_EQ(script.calls.back(), "Finish");
    }
}

}  // namespace
}  // namespace fw::test
