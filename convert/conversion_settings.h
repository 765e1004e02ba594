#pragma once

#include <string>

namespace fw::convert {

// Frame-size presets; the index is what the settings keep as "Res Index".
inline constexpr int kFrameSizeCount = 16;
inline constexpr int kFrameSizeCustom = 14;    // FrameWidth x FrameHeight
inline constexpr int kFrameSizeAsSource = 15;  // the source's own size
extern const char* const kFrameSizes[kFrameSizeCount];

// The conversion settings the output settings window edits and the conversion run reads.
// Before the first load from the settings store it holds zeros and false.
struct ConversionSettings {
    bool ConvertVideo = false;
    bool ConvertAudio = false;
    int StartPos = 0;  // percent of the source's length
    int StopPos = 0;
    int ResIndex = 0;  // into kFrameSizes
    int FrameWidth = 0;
    int FrameHeight = 0;
};

// The values the settings window's controls hold when the settings store saves them.
struct SettingsTexts {
    bool convertVideo = true;
    bool convertAudio = true;
    std::string startPos;
    std::string stopPos;
    int resIndex = -1;
    std::string frameWidth;
    std::string frameHeight;
    std::string outPath;
};

}  // namespace fw::convert
