#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "extract/frame_tools.h"
#include "ui/form.h"
#include "ui/platform.h"
#include "video/video_file.h"

namespace fw::extract {

// The extraction window: one source opened in its own video file, stepped frame by frame, played,
// positioned with a slider and shown in the preview; the current frame, or frame after frame,
// saved as images into the source's frame folder. Loaded once and then only hidden and shown
// again; it unloads only when the program ends.
class FrmDecompile : public ui::Form {
    using K = ui::ControlKind;

  public:
    struct Hooks {
        std::function<void(ui::Form&)> applyLanguageFile;
        // [General] text of the chosen language file by number.
        std::function<std::string(int number)> general;
        std::function<std::string()> appTitle;
        std::function<std::unique_ptr<video::VideoFile>()> makeVideoFile;
        // Keeps a released video file alive until the program goes (a release may run nested in
        // one of its calls); without it the file goes at once.
        std::function<void(std::unique_ptr<video::VideoFile>)> retire;
        // The window's skin at load; unset: the window keeps the shell's own look.
        std::function<void(ui::Form&)> skin;
    };

    static constexpr const char* kViewSizes[] = {
        "-1 Zoom To Fit", "0  Shrink To Fit", "1", "2", "4", "8"};

    FrmDecompile(ui::Platform& platform, FrameTools tools, Hooks hooks);
    ~FrmDecompile() override;

    // ---- window state ----
    std::unique_ptr<video::VideoFile> VideoFileIn;
    std::unique_ptr<FrameTransform> VideoTransform;
    std::unique_ptr<ImageWriter> ImageFile1;
    std::string outFolder;  // the chosen output folder, or "" for the source's own folder
    std::string outPath;    // the frame folder of the open source
    std::int16_t intFormat = 3;
    bool bDonotClose = false;
    // Where the frames of the next source go, as the launcher planned it (a folder renamed in the
    // existing-output dialog included); "" lets InputFileInfo make it from outFolder and the name.
    std::string plannedFolder;
    bool bFileOpen = false;
    bool bPlaying = false;
    bool bSeekLock = false;
    video::Bytes frameBytes;
    video::Bytes imageBytes;
    bool bContinue = false;
    bool bExtracting = false;

    // ---- controls ----
    ui::Control& Frame3 = add("Frame3", K::Frame, "File Information", "1000");
    ui::Control& LabelFrameCount =
        add("LabelFrameCount", K::SkinLabel, "Frame Count:", "1001", &Frame3);
    ui::Control& LabelFrameWidth =
        add("LabelFrameWidth", K::SkinLabel, "Frame Width:", "1002", &Frame3);
    ui::Control& LabelFrameHeight =
        add("LabelFrameHeight", K::SkinLabel, "Frame Height:", "1003", &Frame3);
    ui::Control& Frame1 = add("Frame1", K::Frame, "Video Preview:", "1004");
    ui::Control& VideoView1 = add("VideoView1", K::VideoView, {}, {}, &Frame1);
    ui::Control& SliderPosition = add("SliderPosition", K::Slider, {}, {}, &Frame1);
    ui::Control& Label12_0 = add("Label12", K::SkinLabel, "View Size", "1005", &Frame1, 0);
    ui::Control& comboVideoSize = add("comboVideoSize", K::ComboList, {}, {}, &Frame1);
    ui::Control& cmdPlayStopPlay = add("cmdPlayStopPlay", K::Button, "Play", "1006", &Frame1);
    ui::Control& cmdNextFrame = add("cmdNextFrame", K::Button, "Next Frame", "1007", &Frame1);
    ui::Control& Label1 = add("Label1", K::SkinLabel, {}, {}, &Frame1);
    ui::Control& Frame2 = add("Frame2", K::Frame, "Extract", "1008");
    ui::Control& Label12_1 = add("Label12", K::SkinLabel, "Output Format", "1009", &Frame2, 1);
    ui::Control& cmbFormat = add("cmbFormat", K::ComboList, {}, {}, &Frame2);
    ui::Control& cmdExtractFrame =
        add("cmdExtractFrame", K::Button, "Extract Current Frame", "1010", &Frame2);
    ui::Control& cmdContExtraction =
        add("cmdContExtraction", K::Button, "Start Continuous Extraction", "1011", &Frame2);
    ui::Control& cmdClose = add("cmdClose", K::Button, "&Close", "1012");
    ui::Control& Label3 = add("Label3", K::SkinLabel);
    ui::Control& Timer1 = add("Timer1", K::Timer);

    // The preview control's model; the shell paints what it holds.
    FramePreview& preview() { return *preview_; }

    // ---- lifecycle ----
    bool Form_Load() override;
    // Closing by any means closes the source and hides the window; only the program's end
    // unloads it, and then Form_Unload releases the video file and the image parts.
    bool Form_QueryUnload(ui::UnloadMode mode) override;
    void Form_Unload() override;
    void closeRequested() override;
    void applyLanguage() override;

    // ---- operations ----
    void StartDecompile(const std::string& file, std::int16_t cur, std::int16_t total);
    void InputFileInfo(const std::string& FileName);
    void CloseVideo();
    void ReadNextFrame();
    void ShowCurrentFrame();
    void CloseAndHide();

    // ---- handlers ----
    void cmdNextFrame_Click();
    void cmdPlayStopPlay_Click();
    void Timer1_Timer();
    void comboVideoSize_Click();
    void SliderPosition_Change();
    void cmdClose_Click();
    void cmdExtractFrame_Click();
    void cmdContExtraction_Click();
    void cmbFormat_Change();

    // The timer interval that plays a source of that frame rate at its own speed (ms per frame).
    static int PlaybackInterval(double frameRate);
    // Slider percent of a position, and position of a slider percent, rounded half to even, in
    // 64-bit arithmetic; nullopt-like -1 for a length that gives no position.
    static int SliderPercent(std::int64_t positionMs, std::int64_t lengthMs);
    static std::int32_t SliderTarget(int percent, std::int64_t lengthMs);

  private:
    void bindHandlers();
    // True when the window's objects are gone or the program is ending: a handler that let events
    // run must then return at once.
    bool gone() const;
    void yield(int times);
    void showFacts();
    void stopExtraction();
    void reportSaveFailure(const std::string& reason);
    // Saves the current frame; `behind`: the writer may still be writing it on return.
    void extractFrame(bool behind);
    int saveFailuresReported_ = 0;
    std::string general(int number) const;

    ui::Platform& platform_;
    FrameTools tools_;
    Hooks hooks_;
    std::unique_ptr<FramePreview> preview_;
    // What the fact labels showed before their numbers, and what they were given, so that a new
    // source replaces its predecessor's numbers instead of appending to them.
    struct Fact {
        ui::Control* label;
        std::string base;
        std::string shown;
    };
    Fact facts_[3];
};

}  // namespace fw::extract
