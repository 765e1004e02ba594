/*
 * Reads and writes the conversion record, the output folder and the language file name as text
 * values under one application and one section of the per-user store. Every load passes the key's
 * default as the store's fallback and checks the text it gets back, so an absent key and an
 * unusable value end the same way. Saves write the controls' texts as typed and flags as "1" or
 * "0", leaving all checking to the next load.
 */
#include "app/settings_store.h"

#include <algorithm>
#include <cctype>

#include "common/number_text.h"

namespace fw::app {

namespace {

std::string Read(ui::SettingsStore& store, const std::string& key, const std::string& fallback) {
    return store.read(kSettingsApplication, kSettingsSection, key, fallback);
}

void Write(ui::SettingsStore& store, const std::string& key, const std::string& value) {
    store.write(kSettingsApplication, kSettingsSection, key, value);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A stored flag: any non-zero number is true, as are the words True and False.
bool ReadFlag(ui::SettingsStore& store, const std::string& key, bool fallback) {
    std::string text = Read(store, key, fallback ? "1" : "0");
    std::string word = Lower(text);
    // Only the lowered copy is trimmed, for the word test; the numeric test below sees the stored
    // text as it is. An all-blank value trims to empty and falls through to that test. Example: "
    // TRUE " becomes "true" and reads as true.
    word.erase(0, word.find_first_not_of(" \t"));
    word.erase(word.find_last_not_of(" \t") + 1);
    if (word == "true") return true;
    if (word == "false") return false;
    // A word such as "yes" is neither a known word nor a number, so the key keeps its fallback.
    if (!common::IsNumeric(text)) return fallback;
    return common::Val(text) != 0.0;
}

int ReadInt16(ui::SettingsStore& store, const std::string& key, int fallback) {
    // The fallback is both the text read for an absent key and the value given for text that does
    // not fit 16 bits.
    return common::ToInt16Or(Read(store, key, std::to_string(fallback)), fallback);
}

}  // namespace

void LoadSettings(ui::SettingsStore& store, ConversionSettings& settings) {
    settings.ConvertVideo = ReadFlag(store, "Convert Video", true);
    settings.ConvertAudio = ReadFlag(store, "Convert Audio", true);
    settings.StartPos = ReadInt16(store, "Start Pos", 0);
    settings.StopPos = ReadInt16(store, "Stop Pos", 100);
    settings.ResIndex = ReadInt16(store, "Res Index", kFrameSizeAsSource);
    // A 16-bit value can still lie past the presets: with a stored 40, the index falls back to the
    // as-source preset.
    if (settings.ResIndex < 0 || settings.ResIndex >= kFrameSizeCount) {
        settings.ResIndex = kFrameSizeAsSource;
    }
    settings.FrameWidth = ReadInt16(store, "Width", 0);
    settings.FrameHeight = ReadInt16(store, "Height", 0);
}

std::string LoadOutPath(ui::SettingsStore& store, const std::string& defaultFolder) {
    return Read(store, "OutPath", defaultFolder);
}

void SaveSettings(ui::SettingsStore& store, const SettingsTexts& texts) {
    Write(store, "Convert Video", texts.convertVideo ? "1" : "0");
    Write(store, "Convert Audio", texts.convertAudio ? "1" : "0");
    Write(store, "Start Pos", texts.startPos);
    Write(store, "Stop Pos", texts.stopPos);
    // The index is the only numeric field written from a number; the other values are the typed
    // texts.
    Write(store, "Res Index", std::to_string(texts.resIndex));
    Write(store, "Width", texts.frameWidth);
    Write(store, "Height", texts.frameHeight);
    Write(store, "OutPath", texts.outPath);
}

std::string LoadLanguageFile(ui::SettingsStore& store) {
    return Read(store, "Language", "English.ini");
}

void SaveLanguageFile(ui::SettingsStore& store, const std::string& languageFile) {
    Write(store, "Language", languageFile);
}

std::string DefaultOutPath(const std::string& homeFolder, bool windows) {
    // On Windows the home folder is not used.
    if (windows) return "C:\\Converted Video";
    std::string folder = homeFolder;
    // A separator is added only when missing: "/home/u" gives "/home/u/Converted Video", and an
    // empty home gives "/Converted Video".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "Converted Video";
}

std::string DefaultOutPath(ui::Platform& platform) {
#ifdef _WIN32
    return DefaultOutPath(platform.homeFolder(), true);
#else
    return DefaultOutPath(platform.homeFolder(), false);
#endif
}

}  // namespace fw::app
