#pragma once

#include <string>

#include "convert/conversion_settings.h"
#include "ui/platform.h"

namespace fw::app {

// Where the program's settings live in the per-user store.
inline constexpr const char* kSettingsApplication = "KVL Framewright";
inline constexpr const char* kSettingsSection = "VideoSettings";

// The record and the presets belong to the conversion; the store reads and writes them.
using convert::ConversionSettings;
using convert::kFrameSizeAsSource;
using convert::kFrameSizeCount;
using convert::kFrameSizeCustom;
using convert::kFrameSizes;
using convert::SettingsTexts;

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
