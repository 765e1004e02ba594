/*
 * Checks how LoadSettings turns stored text into ConversionSettings values and how the default
 * output folder is formed. Each table case writes one key into a fresh MemorySettingsStore under
 * kSettingsApplication and kSettingsSection, loads a default ConversionSettings from it and
 * compares one field, so a rejected value shows up as whatever that field holds by default.
 * DefaultOutPath is checked both from a plain home folder and Windows flag and through a
 * ScriptedPlatform's home.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_platform.h"

namespace fw::app {
namespace {

TEST(SettingsStore, DamagedStoredValuesReadAsTheKeysDefaults) {
    // The rules the table pins down: Res Index is kept to 0..15, so 16, -1 and "x" all read as the
    // default 15 while 0 and 14 stay. A number beyond the 16-bit range such as 40000 or 1e9 reads
    // as the default, as does trailing text like "640px". "12.5" reads as 12, and spaces around "
    // 7 " are ignored.
    struct Case {
        const char* key;
        const char* stored;
        // A pointer to member lets one loop check any int field; it is read with s.*c.field.
        int ConversionSettings::*field;
        int expected;
    } cases[] = {
        {"Start Pos", "abc", &ConversionSettings::StartPos, 0},
        {"Start Pos", "40000", &ConversionSettings::StartPos, 0},
        {"Start Pos", "12.5", &ConversionSettings::StartPos, 12},
        {"Start Pos", " 7 ", &ConversionSettings::StartPos, 7},
        {"Stop Pos", "", &ConversionSettings::StopPos, 100},
        {"Stop Pos", "-40000", &ConversionSettings::StopPos, 100},
        {"Stop Pos", "80", &ConversionSettings::StopPos, 80},
        {"Res Index", "16", &ConversionSettings::ResIndex, 15},
        {"Res Index", "-1", &ConversionSettings::ResIndex, 15},
        {"Res Index", "x", &ConversionSettings::ResIndex, 15},
        {"Res Index", "0", &ConversionSettings::ResIndex, 0},
        {"Res Index", "14", &ConversionSettings::ResIndex, 14},
        {"Width", "640px", &ConversionSettings::FrameWidth, 0},
        {"Width", "32767", &ConversionSettings::FrameWidth, 32767},
        {"Height", "1e9", &ConversionSettings::FrameHeight, 0},
        {"Height", "360", &ConversionSettings::FrameHeight, 360},
    };
    for (const auto& c : cases) {
        // A fresh store and settings per case, so only this case's key is present and nothing
        // carries over from the case before.
        test::MemorySettingsStore store;
        store.write(kSettingsApplication, kSettingsSection, c.key, c.stored);
        ConversionSettings s;
        LoadSettings(store, s);
        // The key and raw stored text go into the failure message so a failing row names itself.
        EXPECT_EQ(s.*c.field, c.expected) << c.key << "='" << c.stored << "'";
    }
}

TEST(SettingsStore, FlagsReadAnyNonZeroNumberAsTrueAndDamageAsTheDefault) {
    struct Case {
        const char* stored;
        bool expected;
    } cases[] = {{"1", true},    {"0", false},     {"-1", true},  {"2", true}, {"0.0", false},
                 {"True", true}, {"false", false}, {"yes", true}, {"", true}};
    // A non-zero number reads as true and 0.0 as false; "True" and "false" read as their words,
    // while "yes" and the empty text count as damage and take the Convert Audio default, true.
    for (const auto& c : cases) {
        test::MemorySettingsStore store;
        store.write(kSettingsApplication, kSettingsSection, "Convert Audio", c.stored);
        ConversionSettings s;
        LoadSettings(store, s);
        EXPECT_EQ(s.ConvertAudio, c.expected) << "'" << c.stored << "'";
    }
}

TEST(SettingsStore, TheDefaultOutputFolderIsUnderTheHomeFolderExceptOnWindows) {
    EXPECT_EQ(DefaultOutPath("/home/ann", false), "/home/ann/Converted Video");
    // A trailing separator on the home folder is not doubled.
    EXPECT_EQ(DefaultOutPath("/home/ann/", false), "/home/ann/Converted Video");
    // With the Windows flag the folder goes under the drive root of the home path, not under the
    // home folder itself.
    EXPECT_EQ(DefaultOutPath("C:\\Users\\ann", true), "C:\\Converted Video");
    test::ScriptedPlatform platform;
    platform.home = "/home/bob";
    test::MemorySettingsStore store;
    // With nothing stored, LoadOutPath returns the default it is given, here built from
    // platform.home.
    EXPECT_EQ(LoadOutPath(store, DefaultOutPath(platform)), "/home/bob/Converted Video");
}

}  // namespace
}  // namespace fw::app
