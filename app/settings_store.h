#pragma once

#include <string>

#include "ui/platform.h"

namespace fw::app {

// Where the program's settings live in the per-user store.
inline constexpr const char* kSettingsApplication = "KVL Framewright";
inline constexpr const char* kSettingsSection = "VideoSettings";

// Frame-size presets; the index is what the settings keep as "Res Index".
inline constexpr int kFrameSizeCount = 16;
inline constexpr int kFrameSizeCustom = 14;    // FrameWidth x FrameHeight
inline constexpr int kFrameSizeAsSource = 15;  // the source's own size
extern const char* const kFrameSizes[kFrameSizeCount];

// The conversion settings the output settings window edits and the conversion run reads.
// Before the first LoadSettings it holds zeros and false.
struct ConversionSettings {
    bool ConvertVideo = false;
    bool ConvertAudio = false;
    int StartPos = 0;  // percent of the source's length
    int StopPos = 0;
    int ResIndex = 0;  // into kFrameSizes
    int FrameWidth = 0;
    int FrameHeight = 0;
};

// The values the settings window's controls hold when SaveSettings writes them.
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

// Reads the record from the store. A value that is absent, not a number, outside 16 bits, or a
// frame-size index outside the presets reads as the key's default, so a damaged store never
// gives the conversion a nonsense setting.
void LoadSettings(ui::SettingsStore& store, ConversionSettings& settings);

// The stored output folder, or `defaultFolder` when none is stored.
std::string LoadOutPath(ui::SettingsStore& store, const std::string& defaultFolder);

// Writes the controls' values, in the order the keys are listed, texts as typed.
void SaveSettings(ui::SettingsStore& store, const SettingsTexts& texts);

// The stored language file name ("English.ini" when none) and its write at shutdown.
std::string LoadLanguageFile(ui::SettingsStore& store);
void SaveLanguageFile(ui::SettingsStore& store, const std::string& languageFile);

// The output folder used when none is stored: "C:\Converted Video" on Windows, elsewhere the
// folder "Converted Video" in the user's home folder.
std::string DefaultOutPath(const std::string& homeFolder, bool windows);
std::string DefaultOutPath(ui::Platform& platform);

}  // namespace fw::app
