#pragma once

#include <string>

#include "lang/language.h"
#include "ui/control.h"
#include "ui/platform.h"

namespace fw::lang {

// Builds the language picker from the language folder: one entry per language file ("*.ini") that
// has a flag picture ("*.bmp") of the same base name, showing the base name and the flag. Selects
// the entry of state.LanguageFile and sets LanguageLoaded when that file is in the folder (also
// when it has no flag); otherwise hides `frame6` and falls back to "English.ini" with the built-in
// texts. A flag that is not a readable bitmap (or any other error) shows "Error in Language Files:
// " (message 1004) with the error's description and stops the building where it is.
void FillLanguageList(ui::Control& imageCombo, ui::Control& frame6, LanguageState& state,
                      ui::Platform& platform, const std::string& programFolder,
                      const std::string& appTitle);

// First step of the picker's change handler: LanguageFile := the picked entry's text + ".ini".
// Returns false (and changes nothing) when no entry is picked. Re-applying the windows' texts is
// the caller's next step.
bool PickLanguage(const ui::Control& imageCombo, LanguageState& state);

}  // namespace fw::lang
