#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/form.h"
#include "ui/platform.h"
#include "video/video_file.h"

namespace fw::info {

// The facts of one source in seventeen read-only fields: whether it has video and audio and, for
// each stream it has, duration, size, frame count, codec, rates and audio format figures. Each
// showing reads the entry selected first in the source list, in a video file of its own that is
// closed again at once. Closing only hides the dialog; the program's end unloads it.
class FrmVideoInfo : public ui::Form {
    using K = ui::ControlKind;

  public:
    static constexpr const char* kReadError = "Not Supported format or Not a Video file";

    struct Hooks {
        std::function<void(ui::Form&)> applyLanguageFile;
        std::function<std::unique_ptr<video::VideoFile>()> makeVideoFile;
        std::function<void(std::unique_ptr<video::VideoFile>)> retire;
        // The path of the source list's first selected entry, "" when none is selected.
        std::function<std::string()> firstSelectedSource;
        // The dialog's skin on each showing; false when the skin cannot be loaded (the dialog
        // then unloads). Unset: the dialog keeps the shell's own look.
        std::function<bool(ui::Form&)> skin;
        // The user's decimal separator; unset: '.'.
        std::function<char()> decimalSeparator;
    };

    FrmVideoInfo(ui::Platform& platform, Hooks hooks);
    ~FrmVideoInfo() override;

    std::unique_ptr<video::VideoFile> VideoInfo;

    ui::Control& Frame1 = add("Frame1", K::Frame, "Attributes", "1000");
    ui::Control& lblHasAudio = label("lblHasAudio", "Has Audio:", "1001", Frame1);
    ui::Control& txtHasAudio = field("txtHasAudio", Frame1);
    ui::Control& lblHasVideo = label("lblHasVideo", "Has Video:", "1002", Frame1);
    ui::Control& txtHasVideo = field("txtHasVideo", Frame1);
    ui::Control& lblType = label("lblType", "Type:", {}, Frame1);
    ui::Control& txtType = field("txtType", Frame1);

    ui::Control& Frame2 = add("Frame2", K::Frame, "Video", "1003");
    ui::Control& lblVideoDuration = label("lblVideoDuration", "Duration", "1004", Frame2);
    ui::Control& txtVideoDuration = field("txtVideoDuration", Frame2);
    ui::Control& lblVideoMs = label("lblVideoMs", "ms", {}, Frame2);
    ui::Control& lblWidth = label("lblWidth", "Width:", "1005", Frame2);
    ui::Control& txtWidth = field("txtWidth", Frame2);
    ui::Control& lblCount = label("lblCount", "Frame Count:", "1006", Frame2);
    ui::Control& txtCount = field("txtCount", Frame2);
    ui::Control& lblVideoFormatString =
        label("lblVideoFormatString", "Codec name:", "1007", Frame2);
    ui::Control& txtVideoFormatString = field("txtVideoFormatString", Frame2);
    ui::Control& lblRate = label("lblRate", "Bit Rate:", "1008", Frame2);
    ui::Control& txtRate = field("txtRate", Frame2);
    ui::Control& lblHeight = label("lblHeight", "Height:", "1009", Frame2);
    ui::Control& txtHeight = field("txtHeight", Frame2);
    ui::Control& lblFrameRate = label("lblFrameRate", "Frame Rate:", "1010", Frame2);
    ui::Control& txtFrameRate = field("txtFrameRate", Frame2);

    ui::Control& Frame3 = add("Frame3", K::Frame, "Audio", "1011");
    ui::Control& lblAudioDuration = label("lblAudioDuration", "Duration", "1012", Frame3);
    ui::Control& txtAudioDuration = field("txtAudioDuration", Frame3);
    ui::Control& lblAudioMs = label("lblAudioMs", "ms", {}, Frame3);
    ui::Control& lblFrequency = label("lblFrequency", "Frequency:", "1013", Frame3);
    ui::Control& txtFrequency = field("txtFrequency", Frame3);
    ui::Control& lblHz = label("lblHz", "Hz", {}, Frame3);
    ui::Control& lblSamplesCount = label("lblSamplesCount", "Samples Count:", "1014", Frame3);
    ui::Control& txtSamplesCount = field("txtSamplesCount", Frame3);
    ui::Control& lblFormatString = label("lblFormatString", "Codec name:", "1015", Frame3);
    ui::Control& txtFormatString = field("txtFormatString", Frame3);
    ui::Control& lblFormatTag = label("lblFormatTag", "FormatTag:", "1016", Frame3);
    ui::Control& txtFormatTag = field("txtFormatTag", Frame3);
    ui::Control& lblChannels = label("lblChannels", "Channels:", "1017", Frame3);
    ui::Control& txtChannels = field("txtChannels", Frame3);
    ui::Control& lblBitRate = label("lblBitRate", "BitRate:", "1018", Frame3);
    ui::Control& txtBitRate = field("txtBitRate", Frame3);
    ui::Control& lblKbps = label("lblKbps", "kbps", {}, Frame3);

    ui::Control& lblErr = add("lblErr", K::SkinLabel);
    ui::Control& cmdClose = add("cmdClose", K::Button, "&Close", "1019");

    // The seventeen fields, in the order of the window.
    static constexpr int kFieldCount = 17;
    ui::Control* fields[kFieldCount] = {&txtHasAudio,          &txtHasVideo,      &txtType,
                                        &txtVideoDuration,     &txtWidth,         &txtCount,
                                        &txtVideoFormatString, &txtRate,          &txtHeight,
                                        &txtFrameRate,         &txtAudioDuration, &txtFrequency,
                                        &txtSamplesCount,      &txtFormatString,  &txtFormatTag,
                                        &txtChannels,          &txtBitRate};

    bool Form_Load() override;
    void Form_Activate() override;
    bool Form_QueryUnload(ui::UnloadMode mode) override;
    void Form_Unload() override;
    void closeRequested() override;
    void applyLanguage() override;

    void FillVideoInfo(const std::string& path);
    void VideoInfo_ParsingVideoFile(int Percent);
    void cmdClose_Click();

    // The frame rate as the dialog writes it: at most 15 significant digits, no trailing zeros,
    // with `separator` for the decimal point.
    static std::string FrameRateText(double rate, char separator);

  private:
    ui::Control& label(std::string name, std::string caption, std::string tag, ui::Control& box) {
        return add(std::move(name), K::Label, std::move(caption), std::move(tag), &box);
    }
    ui::Control& field(std::string name, ui::Control& box) {
        ui::Control& c = add(std::move(name), K::TextBox, {}, {}, &box);
        c.setReadOnly(true);
        return c;
    }
    void emptyFields();
    void release();

    ui::Platform& platform_;
    Hooks hooks_;
};

}  // namespace fw::info
