/*
 * Fills the video information dialog. Form_Load makes one video file and points its parsing
 * progress at a handler that lets events run. Each activation applies the skin, empties the fields
 * and, when a source is selected, opens it, copies its video and audio facts into the fields and
 * closes it again. A failed reading blanks the fields and shows the read error. Closing hides the
 * dialog; only program end, session end or a code unload reaches Form_Unload, which hands the file
 * to retire or drops it.
 */
#include "info/frm_video_info.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace fw::info {

FrmVideoInfo::FrmVideoInfo(ui::Platform& platform, Hooks hooks)
    : ui::Form("frmVideoInfo", "Video Information"), platform_(platform), hooks_(std::move(hooks)) {
    cmdClose.onClick = [this] { cmdClose_Click(); };
}

FrmVideoInfo::~FrmVideoInfo() = default;

std::string FrmVideoInfo::FrameRateText(double rate, char separator) {
    // A non-finite rate (NaN, infinity) gives an empty field.
    if (!std::isfinite(rate)) return {};
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == '.') c = separator;
    }
    return text;
}

void FrmVideoInfo::emptyFields() {
    for (ui::Control* box : fields) box->setText({});
}

bool FrmVideoInfo::Form_Load() {
    // The loaded flag makes a second load do nothing, so the video file is made only once.
    if (loaded()) return true;
    setLoaded(true);
    VideoInfo = hooks_.makeVideoFile ? hooks_.makeVideoFile() : nullptr;
    if (VideoInfo) {
        VideoInfo->ParsingVideoFile = [this](int percent) { VideoInfo_ParsingVideoFile(percent); };
    }
    emptyFields();
    return true;
}

void FrmVideoInfo::Form_Activate() {
    // A skin that fails unloads with Code mode, which Form_QueryUnload lets through, so the dialog
    // really goes.
    if (hooks_.skin && !hooks_.skin(*this)) {
        unload(ui::UnloadMode::Code);
        return;
    }
    // Emptying first keeps a showing without a selection from displaying the previous source's
    // facts.
    emptyFields();
    const std::string source = hooks_.firstSelectedSource ? hooks_.firstSelectedSource() : "";
    if (!source.empty()) FillVideoInfo(source);
}

void FrmVideoInfo::VideoInfo_ParsingVideoFile(int) {
    platform_.doEvents();
}

void FrmVideoInfo::FillVideoInfo(const std::string& path) {
    try {
        platform_.doEvents();
        // Events just ran and may have ended the program.
        if (platform_.ending() || !VideoInfo) return;
        video::VideoFile& file = *VideoInfo;
        file.Open(path);
        // Open runs events through the parsing callback, so the program may have ended or the
        // dialog been unloaded meanwhile.
        if (platform_.ending() || !loaded()) return;
        if (file.HasVideo()) {
            txtVideoFormatString.setText(file.VideoCodecName());
            txtVideoDuration.setText(std::to_string(file.VideoLength()));
            txtRate.setText(std::to_string(file.VideoBitRate()));
            const char separator = hooks_.decimalSeparator ? hooks_.decimalSeparator() : '.';
            txtFrameRate.setText(FrameRateText(file.FrameRate(), separator));
            txtCount.setText(std::to_string(file.FrameCount()));
            txtWidth.setText(std::to_string(file.Width()));
            txtHeight.setText(std::to_string(file.Height()));
            txtHasVideo.setText("True");
        } else {
            txtHasVideo.setText("False");
        }
        if (file.HasAudio()) {
            txtFormatString.setText(file.AudioFormatName());
            txtAudioDuration.setText(std::to_string(file.AudioLength()));
            txtBitRate.setText(std::to_string(file.AudioBitRate()));
            txtFrequency.setText(std::to_string(file.SampleRate()));
            txtSamplesCount.setText(std::to_string(file.SamplesCount()));
            txtChannels.setText(std::to_string(file.Channels()));
            txtFormatTag.setText(std::to_string(file.FormatTag()));
            txtHasAudio.setText("True");
        } else {
            txtHasAudio.setText("False");
        }
        file.Close();
    } catch (const std::exception&) {
        // Nothing is written into a dialog that went away while the file was being read.
        if (platform_.ending() || !loaded()) return;
        emptyFields();
        lblErr.setText(kReadError);
        // The file is closed here too, so that a failed reading leaves nothing open.
        try {
            if (VideoInfo) VideoInfo->Close();
        } catch (const std::exception&) {
        }
    }
}

void FrmVideoInfo::cmdClose_Click() {
    lblErr.setText({});
    platform_.hide(*this);
}

bool FrmVideoInfo::Form_QueryUnload(ui::UnloadMode mode) {
    lblErr.setText({});
    platform_.hide(*this);
    // Only the program's end (or a skin that cannot be loaded) unloads the dialog.
    return mode == ui::UnloadMode::ProgramEnding || mode == ui::UnloadMode::SessionEnding ||
           mode == ui::UnloadMode::Code;
}

void FrmVideoInfo::Form_Unload() {
    release();
}

void FrmVideoInfo::release() {
    if (!VideoInfo) return;
    try {
        VideoInfo->Close();
    } catch (const std::exception&) {
    }
    // The callback is cleared before the file is retired, so a file kept alive no longer calls
    // into this dialog.
    VideoInfo->ParsingVideoFile = nullptr;
    if (hooks_.retire) {
        hooks_.retire(std::move(VideoInfo));
    } else {
        VideoInfo.reset();
    }
}

void FrmVideoInfo::closeRequested() {
    // The close box goes through unload with CloseBox, which Form_QueryUnload turns into a hide.
    unload(ui::UnloadMode::CloseBox);
}

void FrmVideoInfo::applyLanguage() {
    if (hooks_.applyLanguageFile) hooks_.applyLanguageFile(*this);
}

}  // namespace fw::info
