#include "extract/frm_decompile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "common/file_system.h"
#include "common/path.h"
#include "extract/image_formats.h"
#include "video/video_error.h"

namespace fw::extract {

namespace {

constexpr int kDefaultPlaybackInterval = 40;  // 25 frames a second when the rate is unknown

// The leading number of a view-size item ("-1 Zoom To Fit" gives -1).
int LeadingNumber(const std::string& text) {
    try {
        // std::stoi reads an optional sign and leading digits and ignores the rest; an item with
        // no leading number, or one out of int range, throws and gives -1.
        return std::stoi(text);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

FrmDecompile::FrmDecompile(ui::Platform& platform, FrameTools tools, Hooks hooks)
    : ui::Form("frmDecompile", "Video Decompiler"),
      platform_(platform),
      tools_(std::move(tools)),
      hooks_(std::move(hooks)),
      preview_(tools_.preview()) {
    SliderPosition.setRange(0, 100);
    SliderPosition.setSteps(1, 5);
    for (const char* item : kViewSizes) comboVideoSize.addItem(item);
    for (const ImageFormatEntry& entry : kImageFormats) cmbFormat.addItem(entry.text);
    Timer1.setEnabled(false);
    Timer1.setInterval(500);
    // Each fact keeps its label's design caption as its base; shown starts empty, so the first
    // showFacts takes whatever caption the label has by then.
    facts_[0] = {&LabelFrameCount, LabelFrameCount.text(), {}};
    facts_[1] = {&LabelFrameWidth, LabelFrameWidth.text(), {}};
    facts_[2] = {&LabelFrameHeight, LabelFrameHeight.text(), {}};
    bindHandlers();
}

FrmDecompile::~FrmDecompile() = default;

void FrmDecompile::bindHandlers() {
    cmdNextFrame.onClick = [this] { cmdNextFrame_Click(); };
    cmdPlayStopPlay.onClick = [this] { cmdPlayStopPlay_Click(); };
    Timer1.onTick = [this] { Timer1_Timer(); };
    comboVideoSize.onClick = [this] { comboVideoSize_Click(); };
    SliderPosition.onChange = [this] { SliderPosition_Change(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
    cmdExtractFrame.onClick = [this] { cmdExtractFrame_Click(); };
    cmdContExtraction.onClick = [this] { cmdContExtraction_Click(); };
    cmbFormat.onClick = [this] { cmbFormat_Change(); };
}

std::string FrmDecompile::general(int number) const {
    return hooks_.general ? hooks_.general(number) : std::string("Error");
}

bool FrmDecompile::gone() const {
    return platform_.ending() || !loaded() || !VideoFileIn;
}

void FrmDecompile::yield(int times) {
    for (int i = 0; i < times && !platform_.ending(); ++i) platform_.doEvents();
}

// ---- lifecycle ----

bool FrmDecompile::Form_Load() {
    // A second load keeps the open video file and parts as they are.
    if (loaded()) return true;
    setLoaded(true);
    if (hooks_.skin) hooks_.skin(*this);
    // Without makeVideoFile, VideoFileIn stays null, so gone() is true and InputFileInfo refuses
    // every source.
    VideoFileIn = hooks_.makeVideoFile ? hooks_.makeVideoFile() : nullptr;
    VideoTransform = tools_.transform();
    ImageFile1 = tools_.imageWriter();
    cmbFormat.setListIndex(kJpegIndex);
    intFormat = kJpegIndex;
    return true;
}

bool FrmDecompile::Form_QueryUnload(ui::UnloadMode mode) {
    // Every unload request closes the source and hides the window; returning false for the close
    // box and for code keeps the window loaded for the next source.
    CloseVideo();
    platform_.hide(*this);
    // Only the program's end unloads the window, so that its video file is released with it.
    return mode == ui::UnloadMode::ProgramEnding || mode == ui::UnloadMode::SessionEnding;
}

void FrmDecompile::Form_Unload() {
    CloseVideo();
    bContinue = false;
    Timer1.setEnabled(false);
    if (hooks_.retire) {
        // The retire hook takes ownership of the video file; without it the file is destroyed
        // here.
        hooks_.retire(std::move(VideoFileIn));
    } else {
        VideoFileIn.reset();
    }
    VideoTransform.reset();
    ImageFile1.reset();
}

void FrmDecompile::closeRequested() {
    unload(ui::UnloadMode::CloseBox);
}

void FrmDecompile::applyLanguage() {
    if (hooks_.applyLanguageFile) hooks_.applyLanguageFile(*this);
}

// ---- operations ----

void FrmDecompile::StartDecompile(const std::string& file, std::int16_t cur, std::int16_t total) {
    // Stopping first clears bContinue, so a running continuous loop ends at its next check instead
    // of reading the new source.
    stopExtraction();
    CloseVideo();
    if (comboVideoSize.listIndex() == 0) {
        // When the list is already at the first size, the handler runs directly so the preview is
        // still cleared and sized.
        comboVideoSize_Click();
    } else {
        comboVideoSize.setListIndex(0);
    }
    Label3.setText("Decompiling File " + std::to_string(cur) + " of " + std::to_string(total));
    InputFileInfo(file);
}

void FrmDecompile::InputFileInfo(const std::string& FileName) {
    try {
        CloseVideo();
        // Throwing sends this case through the catch below, which reports it and closes.
        if (!VideoFileIn) throw video::VideoError(video::kErrorGeneric, "The window is not loaded");
        // An unsupported file is only reported: bFileOpen stays false and the window is neither
        // closed nor hidden.
        if (!VideoFileIn->IsSupportedFile(FileName)) {
            bFileOpen = false;
            platform_.messageBox("Specified file is not a video file or format is not supported",
                                 hooks_.appTitle ? hooks_.appTitle() : std::string(),
                                 ui::MsgButtons::Ok, ui::MsgIcon::None);
            return;
        }
        VideoFileIn->Open(FileName);
        bFileOpen = true;
        bPlaying = false;
        showFacts();
        // The frame folder is known before the first frame is read: a source that ends at once
        // hides the window, and the folder must still be the one this source was planned into.
        const common::FileSystem& fileSystem = common::ProgramFileSystem();
        // The batch's plannedFolder wins; otherwise the folder is outFolder or the source's
        // parent, joined with the file name and "_", so "D:\v\clip.avi" gives "D:\v\clip.avi_".
        if (!plannedFolder.empty()) {
            outPath = plannedFolder;
        } else {
            const std::string folder =
                outFolder.empty() ? fileSystem.parentFolder(FileName) : outFolder;
            outPath = common::JoinWithSeparator(folder, fileSystem.fileName(FileName) + "_",
                                                fileSystem.separator());
        }
        ReadNextFrame();
    } catch (const std::exception& error) {
        // At program end no message is shown; the message box runs the event loop, so the end is
        // checked again before closing.
        if (platform_.ending()) return;
        std::string text = std::string("Error: ") + error.what();
        const auto* videoError = dynamic_cast<const video::VideoError*>(&error);
        if (videoError != nullptr && videoError->number() == video::kErrorCannotOpen) {
            text += "\r\nCheck file name or location.";
        }
        platform_.messageBox(text, hooks_.appTitle ? hooks_.appTitle() : std::string(),
                             ui::MsgButtons::Ok, ui::MsgIcon::Critical);
        if (platform_.ending()) return;
        // This only closes the source and hides the window; the window stays loaded.
        cmdClose_Click();
    }
}

// Each label shows its caption and this source's number once: the caption it had before the last
// number was appended is kept, unless the language has given it a new caption since.
void FrmDecompile::showFacts() {
    const bool hasVideo = VideoFileIn->HasVideo();
    const std::int32_t numbers[3] = {hasVideo ? VideoFileIn->FrameCount() : 0,
                                     hasVideo ? VideoFileIn->Width() : 0,
                                     hasVideo ? VideoFileIn->Height() : 0};
    for (int i = 0; i < 3; ++i) {
        Fact& fact = facts_[i];
        const std::string current = fact.label->text();
        // Example: with base "Frames: ", the label shows "Frames: 120"; for the next source the
        // text still equals shown, so the base is kept and "Frames: 95" follows, while a caption
        // the language set since differs from shown and becomes the new base.
        if (fact.shown.empty() || current != fact.shown) fact.base = current;
        fact.shown = hasVideo ? fact.base + std::to_string(numbers[i]) : fact.base;
        fact.label->setText(fact.shown);
    }
}

void FrmDecompile::CloseVideo() {
    // The lock keeps SliderPosition_Change from seeking while the slider is reset.
    bSeekLock = true;
    SliderPosition.setValue(0);
    bSeekLock = false;
    // A continuous extraction ends with the source it reads.
    bContinue = false;
    if (!bFileOpen) return;
    // Playback is stopped through its handler while bFileOpen is still true; afterwards the
    // handler would return at once, leaving the timer running and the buttons disabled.
    if (bPlaying) cmdPlayStopPlay_Click();
    bFileOpen = false;
    if (VideoFileIn) VideoFileIn->Close();
    preview_->Clear();
}

void FrmDecompile::ReadNextFrame() {
    if (!bFileOpen) return;
    frameBytes = VideoFileIn->ReadVideoFrame();
    ShowCurrentFrame();
}

void FrmDecompile::ShowCurrentFrame() {
    if (!bFileOpen) return;
    // imageBytes is emptied before GetImage, so if GetImage throws no image of the previous frame
    // is left for extractFrame.
    if (!frameBytes.empty()) {
        const std::int32_t pos = VideoFileIn->VideoPosition();
        const std::int32_t n = VideoFileIn->CurrentFrame();
        Label1.setText("Current Time: " + std::to_string(pos) +
                       "ms    Current Frame: " + std::to_string(n));
        preview_->ShowFrame(frameBytes);
        VideoTransform->SetFrame(frameBytes);
        imageBytes.clear();
        imageBytes = VideoTransform->GetImage();
        return;
    }
    // An empty frame ends the source: playback and continuous extraction stop, then the window
    // hides unless bDonotClose is set.
    Label1.setText("no Picture");
    preview_->Clear();
    if (bPlaying) cmdPlayStopPlay_Click();
    bContinue = false;
    yield(4);
    // yield runs pending events, during which the window may be unloaded or the program may end.
    if (gone()) return;
    if (!bDonotClose) CloseAndHide();
}

void FrmDecompile::CloseAndHide() {
    CloseVideo();
    platform_.hide(*this);
}

// ---- handlers ----

int FrmDecompile::SliderPercent(std::int64_t positionMs, std::int64_t lengthMs) {
    // Example: 1500 ms of 6000 gives 25; a length of zero or less gives -1 and the slider is left
    // alone, and positions outside the length are clamped to 0–100.
    if (lengthMs <= 0) return -1;
    const double percent = std::nearbyint(double(positionMs * 100) / double(lengthMs));
    if (!std::isfinite(percent)) return -1;
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

std::int32_t FrmDecompile::SliderTarget(int percent, std::int64_t lengthMs) {
    // Example: 25 percent of 6000 ms gives 1500; the result is clamped into the int32 range.
    const double target = std::nearbyint(double(std::int64_t{percent} * lengthMs) / 100.0);
    return static_cast<std::int32_t>(
        std::clamp(target, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

void FrmDecompile::cmdNextFrame_Click() {
    if (!bFileOpen) return;
    // Each step is skipped when it fails and the next one runs.
    try {
        ReadNextFrame();
    } catch (const std::exception&) {
    }
    if (gone() || !bFileOpen) return;
    try {
        const int percent = SliderPercent(VideoFileIn->VideoPosition(), VideoFileIn->VideoLength());
        if (percent >= 0) {
            bSeekLock = true;
            SliderPosition.setValue(percent);
        }
    } catch (const std::exception&) {
    }
    // Cleared on every path, including after a failure in the update.
    bSeekLock = false;
}

void FrmDecompile::SliderPosition_Change() {
    if (!bFileOpen) return;
    try {
        const std::int32_t target =
            SliderTarget(SliderPosition.value(), VideoFileIn->VideoLength());
        // When locked, the slider was moved by code, so only the thumb moves and nothing is
        // sought.
        if (bSeekLock) return;
        VideoFileIn->Seek(target);
        ReadNextFrame();
    } catch (const std::exception&) {
        // A failed seek leaves the frame shown before.
    }
}

int FrmDecompile::PlaybackInterval(double frameRate) {
    // Example: 25 frames a second give 40 ms and 29.97 give 33; 0.5 would give 2000 and is clamped
    // to 1000 ms.
    if (!std::isfinite(frameRate) || frameRate <= 0) return kDefaultPlaybackInterval;
    const double interval = std::round(1000.0 / frameRate);
    return static_cast<int>(std::clamp(interval, 1.0, 1000.0));
}

void FrmDecompile::cmdPlayStopPlay_Click() {
    if (!bFileOpen) return;
    if (bPlaying) {
        bPlaying = false;
        // general(1002) and general(1003) are captions from the hooks, "Error" when no hook is
        // set.
        cmdPlayStopPlay.setText(general(1002));
        cmdPlayStopPlay.repaint();
        Timer1.setEnabled(false);
        // While playing, the slider, continuous extraction and next frame are disabled, so only
        // the timer reads frames.
        SliderPosition.setEnabled(true);
        cmdContExtraction.setEnabled(true);
        cmdNextFrame.setEnabled(true);
        return;
    }
    bPlaying = true;
    cmdPlayStopPlay.setText(general(1003));
    cmdPlayStopPlay.repaint();
    // One frame per tick at the source's own rate.
    double rate = 0;
    try {
        rate = VideoFileIn->FrameRate();
    } catch (const std::exception&) {
    }
    Timer1.setInterval(PlaybackInterval(rate));
    Timer1.setEnabled(true);
    SliderPosition.setEnabled(false);
    cmdContExtraction.setEnabled(false);
    cmdNextFrame.setEnabled(false);
}

void FrmDecompile::Timer1_Timer() {
    // Each tick reads and shows one frame and moves the slider; the source's end stops playback
    // through ShowCurrentFrame.
    cmdNextFrame_Click();
}

void FrmDecompile::comboVideoSize_Click() {
    preview_->Clear();
    const int index = comboVideoSize.listIndex();
    // The view size is the leading number of the chosen item's text.
    if (index >= 0) preview_->SetViewSize(LeadingNumber(comboVideoSize.items()[size_t(index)]));
    // The held frame is shown again only while paused; during playback the next tick shows one.
    if (bFileOpen && !bPlaying && !frameBytes.empty()) {
        try {
            preview_->ShowFrame(frameBytes);
        } catch (const std::exception&) {
        }
    }
}

void FrmDecompile::cmdClose_Click() {
    Form_QueryUnload(ui::UnloadMode::Code);
}

// ---- frame export ----

void FrmDecompile::cmdExtractFrame_Click() {
    extractFrame(false);
}

void FrmDecompile::extractFrame(bool behind) {
    // Nothing is written while playing or with no source open.
    if (!bFileOpen || bPlaying) return;
    std::string path;
    try {
        const std::string name = "Frame" + std::to_string(VideoFileIn->CurrentFrame());
        intFormat = static_cast<std::int16_t>(cmbFormat.listIndex());
        // With nothing selected (-1) or an index past the table, no file is written and no failure
        // is reported.
        if (intFormat < 0 || intFormat >= kImageFormatCount) return;
        const ImageFormatEntry& entry = kImageFormats[intFormat];
        // Example: outPath "D:\v\clip.avi_" and frame 12 give "D:\v\clip.avi_", a separator,
        // "Frame12" and the entry's extension.
        path = common::JoinWithSeparator(outPath, name + entry.extension,
                                         common::ProgramFileSystem().separator());
        if (behind)
            ImageFile1->SaveBehind(entry.format, imageBytes, path);
        else
            ImageFile1->Save(entry.format, imageBytes, path);
    } catch (const std::exception& error) {
        reportSaveFailure(error.what());
    }
}

// A failed save is told once, and a continuous extraction stops: every later frame would fail
// for the same reason.
void FrmDecompile::reportSaveFailure(const std::string& reason) {
    // The count lets cmdContExtraction tell whether a failure was already reported during its
    // loop.
    ++saveFailuresReported_;
    const bool extracting = bExtracting;
    // Extraction is stopped before the message box, so the loop, which checks bContinue, ends once
    // the box is closed.
    if (extracting) stopExtraction();
    platform_.messageBox("The frame could not be saved: " + reason,
                         hooks_.appTitle ? hooks_.appTitle() : std::string(), ui::MsgButtons::Ok,
                         ui::MsgIcon::Exclamation);
}

void FrmDecompile::stopExtraction() {
    bExtracting = false;
    bContinue = false;
    cmdContExtraction.setText(general(1005));
    cmdPlayStopPlay.setEnabled(true);
    cmdPlayStopPlay.repaint();
    cmdNextFrame.setEnabled(true);
}

void FrmDecompile::cmdContExtraction_Click() {
    // Set before the branch; the stopping branch clears it again through stopExtraction.
    bContinue = true;
    if (bExtracting) {
        stopExtraction();
        return;
    }
    cmdContExtraction.setText(general(1004));
    bExtracting = true;
    cmdPlayStopPlay.setEnabled(false);
    cmdPlayStopPlay.repaint();
    cmdNextFrame.setEnabled(false);
    // A pass with no source open would do nothing for ever: the loop also ends with the source.
    // Each frame is written while the next one is read and shown.
    const int failuresBefore = saveFailuresReported_;
    // Each pass reads and shows the next frame, starts writing its image behind, then runs four
    // rounds of events so that a Stop click or an unload takes effect.
    while (bContinue && bFileOpen && !gone()) {
        cmdNextFrame_Click();
        if (gone()) return;
        extractFrame(true);
        if (gone()) return;
        yield(4);
    }
    if (gone()) return;  // the writer went with the window, finishing its files
    // The last frames may still be being written: the loop ends when they are, telling a
    // failure among them unless one was told already.
    try {
        ImageFile1->Finish();
    } catch (const std::exception& error) {
        if (saveFailuresReported_ == failuresBefore) reportSaveFailure(error.what());
    }
}

void FrmDecompile::cmbFormat_Change() {
    // Only stored here; extractFrame reads the list index again before each save.
    intFormat = static_cast<std::int16_t>(cmbFormat.listIndex());
}

}  // namespace fw::extract
