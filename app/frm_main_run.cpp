// The main window's batch conversion: Convert starts a run over the selected sources (or, when the
// user agrees, the whole list) and stops it while it runs; each source is opened, its output set
// up and created, and its streams copied inside the start/stop window; Timer1 shows the figures.

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "app/frm_main.h"
#include "app/program.h"
#include "common/file_system.h"
#include "common/native_path.h"
#include "common/number_text.h"
#include "common/same_path.h"
#include "convert/run_progress.h"
#include "lang/language.h"
#include "shell/skin.h"
#include "video/video_error.h"

namespace fw::app {

namespace {

constexpr const char* kCompleted = "Conversion Completed...";
constexpr const char* kDriveRefused = "This operation can't be done check the source file";
constexpr int kPanelStatus = 3;
constexpr int kEventRoundsAfterOpen = 3;
// The longest the window waits for the output's end between two rounds of its events.
constexpr std::int32_t kFinishWaitMs = 40;

// Whether writing `output` would write over `source`: the same name once spelled alike, or the
// same file reached through another name (a link).
bool WritesOverSource(const std::string& source, const std::string& output) {
    std::error_code ec;
    const std::string here = common::Utf8Text(std::filesystem::current_path(ec));
    if (common::SamePath(source, output, ec ? std::string() : here)) return true;
    const std::filesystem::path out = std::filesystem::u8path(output);
    const std::filesystem::path in = std::filesystem::u8path(source);
    return std::filesystem::exists(out, ec) && std::filesystem::equivalent(in, out, ec);
}

// A position in the source's unit, as the component takes it.
std::int32_t Position(double ms) {
    const double rounded = std::nearbyint(ms);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error("Overflow");
    }
    return static_cast<std::int32_t>(rounded);
}

// Finishes the output while the window's events go on running: an encoder with look-ahead
// (H.264) hands over the frames it held back only now, a second and more of work. False when the
// window or the program ended meanwhile; the output is complete then too, since the file the
// run leaves behind must never be half-written.
bool FinishWithEvents(video::VideoFile& out, ui::Platform& platform,
                      const std::function<bool()>& ended) {
    out.FinishOutput();
    while (!out.OutputFinished(kFinishWaitMs)) {
        platform.doEvents();
        if (ended()) {
            // The window's unload has waited for it already; a session that ended otherwise
            // has not.
            try {
                out.Close();
            } catch (const std::exception&) {
            }
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- the run ----

void FrmMain::cmdConvert_Click() {
    if (Converting) {
        StopConversion();
    } else {
        StartConversion();
    }
}

void FrmMain::StopConversion() {
    ConvertWholeList = false;
    StopRequested = true;
    cmdConvert.setText(lang::GetLangGeneral(1001, program_.LanguagePath()));
    cmdConvert.repaint();
    // The run ends itself at its next look at the flag, right after the events that brought this
    // click. Ending it here would enable Convert while the run still waits below this handler, so
    // that a second run could start inside the first and return into its closed files.
    if (openingSource_ && VideoFileIn) {
        // A long parse is let go at once; the open then gives up without a word.
        try {
            VideoFileIn->Close();
        } catch (const std::exception&) {
        }
    }
}

bool FrmMain::RunEnded() const {
    // The window was closed (its unload finalised the output and released both files) or the
    // program is ending: nothing may be touched any more.
    return program_.platform().ending() || !loaded();
}

void FrmMain::StartConversion() {
    ui::Platform& platform = program_.platform();
    const std::string languagePath = program_.LanguagePath();
    ConvertWholeList = false;
    cmdConvert.setText(lang::GetLangGeneral(1000, languagePath));
    cmdConvert.repaint();
    StopRequested = false;
    ButtonsEnabled = false;
    converted_ = skipped_ = failed_ = 0;
    runIndex_ = -1;
    SetRunControlsEnabled(false);

    std::string error;
    try {
        const common::FileSystem& fileSystem = common::ProgramFileSystem();
        const std::string folder = txtOutPath.text();
        if (!fileSystem.folderExists(folder)) fileSystem.createFolder(folder);
        FillListOut();

        bool hasSelection = lstFiles.selectedCount() > 0;
        if (!hasSelection && lstFiles.itemCount() > 0) {
            const ui::MsgResult answer = platform.messageBox(
                lang::GetLangMessage("1003", "No files selected, Convert whole list?!",
                                     languagePath, program_.language),
                program_.appTitle, ui::MsgButtons::YesNo, ui::MsgIcon::Question, ui::MsgResult::No);
            if (RunEnded()) return;
            if (answer != ui::MsgResult::Yes) {
                EndOfRun({});
                return;
            }
            ConvertWholeList = true;
        }
        if (lstFiles.itemCount() == 0) {
            EndOfRun({});
            return;
        }

        Converting = true;
        ClearRunOutcomes();
        const bool go = CheckFiles(hasSelection);
        if (RunEnded()) return;
        if (!go) {
            EndOfRun({});
            return;
        }

        const int count = lstFiles.itemCount();
        for (int i = 0; i < count; ++i) {
            const FileEnd end = ConvertFile(i, hasSelection);
            if (end == FileEnd::Ended) return;
            if (end == FileEnd::Stopped) {
                EndOfRun({});
                return;
            }
        }
        StatusBar1.setPanel(kPanelStatus, kCompleted);
        EndOfRun({});
        return;
    } catch (const video::VideoError& e) {
        error = lang::GetLangMessage("1006", "Error: ", languagePath, program_.language) +
                e.description();
        if (e.number() == video::kErrorCannotCreate) {
            error += "\r\n" + lang::GetLangMessage("1005", "Check file name or location.",
                                                   languagePath, program_.language);
        }
    } catch (const std::exception& e) {
        error = lang::GetLangMessage("1006", "Error: ", languagePath, program_.language) + e.what();
    }
    openingSource_ = false;
    if (RunEnded()) return;
    if (runIndex_ >= 0) {
        MarkSource(runIndex_, ui::ItemState::Failed, error);
        ++failed_;
    }
    EndOfRun(error);
}

FrmMain::FileEnd FrmMain::ConvertFile(int i, bool hasSelection) {
    ui::Platform& platform = program_.platform();
    // Entries may have been removed through the context menu while the run waited.
    if (i >= lstFiles.itemCount() || i >= ListOut.itemCount()) return FileEnd::Next;
    if (hasSelection && !lstFiles.selected(i)) return FileEnd::Next;

    if (optToMpeg.checked()) {
        NewVideoFiles();
        // The new output object knows nothing of the codecs the lists show.
        cmbAVICodecs_Click();
        cmbWMVCodecs_Click();
        cmbRMCodecs_Click();
    }
    ConversionStart = platform.now();
    Timer1.setEnabled(true);
    runIndex_ = i;
    const std::string source = lstFiles.items()[static_cast<std::size_t>(i)];
    const std::string name = common::ProgramFileSystem().fileName(source);

    if (optSameFolder.checked()) {
        const int drive = platform.driveType(source);
        if (drive == ui::DriveCdRom || drive == ui::DriveUnknown) {
            platform.messageBox(kDriveRefused, program_.appTitle, ui::MsgButtons::Ok,
                                ui::MsgIcon::None);
            if (RunEnded()) return FileEnd::Ended;
            MarkSource(i, ui::ItemState::Skipped, kDriveRefused);
            ++skipped_;
            runIndex_ = -1;
            return FileEnd::Next;
        }
    }

    for (int panel = 0; panel < kPanelStatus; ++panel) StatusBar1.setPanel(panel, "");
    StatusBar1.setPanel(kPanelStatus, "Reading  " + name + "...");
    openingSource_ = true;
    OpenSourceFile(source);
    openingSource_ = false;
    if (RunEnded()) return FileEnd::Ended;
    for (int round = 0; round < kEventRoundsAfterOpen && !StopRequested; ++round) {
        platform.doEvents();
        if (RunEnded()) return FileEnd::Ended;
    }
    if (StopRequested) return FileEnd::Stopped;

    if (InputFileType == -1) {
        // Refused by the probe, which told the user why: this source is left out, the run goes on.
        Timer1.setEnabled(false);
        MarkSource(i, ui::ItemState::Skipped,
                   lang::GetLangMessage(
                       "1001", "Specified file is not a video file or format is not supported !",
                       program_.LanguagePath(), program_.language));
        ++skipped_;
        runIndex_ = -1;
        return FileEnd::Next;
    }

    StatusBar1.setPanel(kPanelStatus, "Converting " + name + "...");
    ProgressBar1.setValue(0);
    const std::string output = ListOut.items()[static_cast<std::size_t>(i)];
    if (WritesOverSource(source, output)) {
        Timer1.setEnabled(false);
        VideoFileIn->Close();
        MarkSource(i, ui::ItemState::Skipped,
                   "The output \"" + output + "\" is the source itself: it was not written");
        ++skipped_;
        runIndex_ = -1;
        return FileEnd::Next;
    }

    video::VideoFile& in = *VideoFileIn;
    video::VideoFile& out = *VideoFileOut;
    const ConversionSettings& settings = program_.settings;
    const convert::EncoderChoice choice = ChosenEncoder();
    const bool asSource = settings.ResIndex == kFrameSizeAsSource;
    const convert::FrameSize size =
        convert::ChosenFrameSize(settings, asSource ? in.Width() : 0, asSource ? in.Height() : 0);
    convert::SetUpOutput(in, out, choice, size, output);
    ProgressBar1.setValue(0);

    if (settings.StartPos > 0) in.Seek(Position(settings.StartPos * SourceDuration / 100));
    convert::CopyOptions options;
    options.stopTime = settings.StopPos * SourceDuration / 100;
    options.windowsMedia = choice.kind == convert::OutputKind::WindowsMedia;
    options.convertVideo = settings.ConvertVideo;
    options.convertAudio = settings.ConvertAudio;
    if (!options.windowsMedia) {
        out.IncludeVideo(settings.ConvertVideo);
        out.IncludeAudio(settings.ConvertAudio);
    }

    const convert::CopyEnd end = convert::copyStreams(in, out, options, ConversionHooks());
    if (end == convert::CopyEnd::Ended) return FileEnd::Ended;
    if (end == convert::CopyEnd::Stopped) {
        MarkSource(i, ui::ItemState::Failed,
                   "Stopped: the output holds what was converted before the stop");
        ++failed_;
        runIndex_ = -1;
        return FileEnd::Stopped;
    }

    Timer1.setEnabled(false);
    in.Close();
    if (!FinishWithEvents(out, platform, [this] { return RunEnded(); })) return FileEnd::Ended;
    MarkSource(i, ui::ItemState::Converted, "Converted into " + output);
    ++converted_;
    runIndex_ = -1;
    // A stop clicked while the output was finished ends the run before the next source.
    return StopRequested ? FileEnd::Stopped : FileEnd::Next;
}

void FrmMain::EndOfRun(std::string error) {
    SetRunControlsEnabled(true);
    ButtonsEnabled = true;
    Timer1.setEnabled(false);
    std::string status = kCompleted;
    if (converted_ + skipped_ + failed_ > 0) {
        status += " " + std::to_string(converted_) + " converted, " + std::to_string(skipped_) +
                  " skipped, " + std::to_string(failed_) + " failed";
    }
    StatusBar1.setPanel(kPanelStatus, status);
    cmdConvert.setText(lang::GetLangGeneral(1001, program_.LanguagePath()));
    Converting = false;
    cmdConvert.repaint();
    runIndex_ = -1;
    // The output last: what was written stays a finished file. A failure to finish it is the
    // run's error when there is no other.
    for (video::VideoFile* file : {VideoFileIn.get(), VideoFileOut.get()}) {
        if (file == nullptr) continue;
        try {
            file->Close();
        } catch (const std::exception& e) {
            if (error.empty()) {
                error = lang::GetLangMessage("1006", "Error: ", program_.LanguagePath(),
                                             program_.language) +
                        e.what();
            }
        }
    }
    if (!error.empty()) {
        program_.platform().messageBox(error, program_.appTitle, ui::MsgButtons::Ok,
                                       ui::MsgIcon::Critical);
        if (RunEnded()) return;
    }
    for (int panel = 0; panel < kPanelStatus; ++panel) StatusBar1.setPanel(panel, "");
    ProgressBar1.setValue(0);
}

void FrmMain::SetRunControlsEnabled(bool enabled) {
    fraConvType.setEnabled(enabled);
    for (const char* button : {"Add", "Convert", "Decompiler", "Remove", "About"}) {
        SetSkinButtonEnabled(button, enabled);
    }
    cmdDecompile.setEnabled(enabled);
    Frame1.setEnabled(enabled);
    Frame2.setEnabled(enabled);
    for (ui::Control* option : {&optToAvi, &optToMpeg, &optToRealMedia, &optToWMV}) {
        option->setEnabled(enabled);
    }
}

void FrmMain::SetSkinButtonEnabled(const std::string& name, bool enabled) {
    // The skin's own look of a disabled button; a button the skin lacks is no error.
    try {
        shell::SetSkinButtonEnabled(*this, name, enabled);
    } catch (const std::exception&) {
    }
}

convert::EncoderChoice FrmMain::ChosenEncoder() const {
    using convert::AviAudio;
    using convert::OutputKind;
    convert::EncoderChoice c;
    // Tested in this order; with none of the others chosen the output is an AVI, as planned.
    if (optToAvi.checked()) {
        c.kind = OutputKind::Avi;
    } else if (optToMpeg.checked()) {
        c.kind = rbMPEG2.checked() && !rbMPEG1.checked() ? OutputKind::Mpeg2 : OutputKind::Mpeg1;
    } else if (optToWMV.checked()) {
        c.kind = OutputKind::WindowsMedia;
    } else if (optToRealMedia.checked()) {
        c.kind = OutputKind::RealMedia;
    }
    const std::pair<const ui::Control*, AviAudio> audio[] = {
        {&optPCM, AviAudio::Pcm}, {&optALAW, AviAudio::ALaw}, {&optULAW, AviAudio::ULaw},
        {&optMP3, AviAudio::Mp3}, {&optGSM, AviAudio::Gsm},   {&optADPCM, AviAudio::Adpcm}};
    for (const auto& [option, compression] : audio) {
        if (option->checked()) {
            c.aviAudio = compression;
            break;
        }
    }
    c.aviFrameRate = common::Val(cmbFramerateAVI.text());
    c.mpegVideoKbps = common::Val(cmbVideoBitrateMPEG.text());
    c.mpegFrameRate = common::Val(cmbFramerateMPEG.text());
    c.mpegAudioKbps = common::Val(cmbAudioBitrateMPEG.text());
    c.wmvProfile = cmbWMVCodecs.listIndex() + 1;
    c.rmCodec = cmbRMCodecs.listIndex() + 1;
    return c;
}

void FrmMain::MarkSource(int index, ui::ItemState state, const std::string& reason) {
    if (index >= 0 && index < lstFiles.itemCount()) lstFiles.setItemState(index, state, reason);
}

void FrmMain::ClearRunOutcomes() {
    for (int i = 0; i < lstFiles.itemCount(); ++i) {
        if (lstFiles.itemState(i) != ui::ItemState::None) {
            lstFiles.setItemState(i, ui::ItemState::None);
        }
    }
}

// ---- progress ----

void FrmMain::Timer1_Timer() {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(program_.platform().now() - ConversionStart);
    const convert::ProgressTexts texts = convert::MakeProgressTexts(elapsed, ProgressBar1.value());
    StatusBar1.setPanel(0, texts.elapsed);
    StatusBar1.setPanel(1, texts.remaining);
    StatusBar1.setPanel(2, texts.done);
}

}  // namespace fw::app
