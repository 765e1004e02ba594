#pragma once

#include <string>

#include "shell/skin_file.h"
#include "ui/form.h"
#include "ui/platform.h"

namespace fw::shell {

// The skin as every window uses it (the window's skin control, Skin1): the skin file's looks
// given to the window and its controls as their look properties, which the shell draws with.

// The look a control of `kind` takes from the skin: "DefaultButt", "Label", "Frame", "Check",
// "Radio", "StatusBar"; "" for every other kind, which keeps its plain look.
std::string SkinLookFor(ui::ControlKind kind);

// applySkin: every control of `form` whose kind has a look takes it, in the window's control
// order. A look the skin lacks leaves that control as it was, and the walk goes on.
void ApplySkin(ui::Form& form, const SkinFile& skin);

// The main window: loads the skin file and gives the window the skin's main look, its controls
// their looks and the toolbar buttons (controls named as the skin's buttons, in a ToolBar) their
// pictures. A missing or broken file leaves the window plain; it is not reported.
void LoadMainSkin(ui::Form& window, ui::Platform& platform, const std::string& skinFile);

// Which comes first in a dialog's set-up: the title text or applySkin.
enum class TitleOrder { AfterApplySkin, BeforeApplySkin };

// The skin set-up of a dialog's load: when `skinFile` does not exist, "Can't load skin file"
// (OK, `appTitle`) and false: the window must not load. Otherwise the window takes "Small Form",
// its controls their looks (applySkin) and its skin title `title`, and true; a file that exists
// but cannot be read as a skin leaves the window plain with its title.
bool SetUpDialogSkin(ui::Form& window, ui::Platform& platform, const std::string& skinFile,
                     const std::string& title, const std::string& appTitle,
                     TitleOrder order = TitleOrder::AfterApplySkin);

// The same without the file test (the extraction window): a missing file leaves it plain.
void SkinDialog(ui::Form& window, const std::string& skinFile, const std::string& title,
                TitleOrder order = TitleOrder::AfterApplySkin);

// Shows the toolbar button `name` of `window` enabled or disabled; false when it has none.
bool SetSkinButtonEnabled(ui::Form& window, const std::string& name, bool enabled);

inline constexpr const char* kCantLoadSkin = "Can't load skin file";

}  // namespace fw::shell
