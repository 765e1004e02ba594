#pragma once

#include <string>

#include "lang/language_path.h"
#include "ui/form.h"

namespace fw::lang {

// The program's language choice, owned by the program object and passed by reference.
struct LanguageState {
    // File name of the chosen language file, name and extension only.
    std::string LanguageFile = "English.ini";
    // Set once at start-up when the chosen file is among the language files; while false the
    // controls keep their built-in texts and messages show their built-in defaults.
    bool LanguageLoaded = false;
};

// Sections of the language file that are not windows.
inline constexpr const char* kMessageSection = "MessageBox";
inline constexpr const char* kGeneralSection = "General";

// Gives the controls of `form` the texts of the file at `path`, section = the form's name, key =
// each control's tag. Captions of menu items, check boxes, buttons, option buttons, labels, skin
// labels and frames and the text of text boxes are replaced where the file has a value; untagged
// controls, other kinds and empty values keep their texts. An error ends the walk silently, the
// controls already handled keep their new texts. Does nothing while LanguageLoaded is false.
void ApplyLanguageFile(ui::Form& form, const std::string& path, const LanguageState& state);

// The window-independent part of each window's applyLanguage: ApplyLanguageFile with the path of
// the chosen language file beside the program.
void ApplyLanguage(ui::Form& form, const std::string& programFolder, const LanguageState& state);

// Asks for a repaint of every control of `form`, ignoring errors (the end of applyLanguage).
void RepaintControls(ui::Form& form);

// [MessageBox] `key` of the file at `path`, or `defaultText` when it is empty or while
// LanguageLoaded is false.
std::string GetLangMessage(const std::string& key, const std::string& defaultText,
                           const std::string& path, const LanguageState& state);

// [General] `number` of the file at `path`, or "Error" when it is empty. Read whatever
// LanguageLoaded says: these captions have no built-in text.
std::string GetLangGeneral(int number, const std::string& path);

}  // namespace fw::lang
