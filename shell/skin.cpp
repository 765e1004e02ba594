/*
 * Applies a skin file's looks to forms. Each control kind maps to a named look, toolbar buttons
 * take a button look by their control name, and the window takes the main or dialog look. A skin
 * that is not usable leaves the looks unchanged. SetUpDialogSkin first checks that the file exists
 * and tells the user when it does not. Skin then sets the window's look, its controls' looks and
 * its title in the order asked.
 */
#include "shell/skin.h"

#include <exception>

#include "common/file_system.h"

namespace fw::shell {

std::string SkinLookFor(ui::ControlKind kind) {
    using K = ui::ControlKind;
    switch (kind) {
        case K::Button:
            return "DefaultButt";
        case K::SkinLabel:
            return "Label";
        case K::Frame:
            return "Frame";
        case K::CheckBox:
            return "Check";
        case K::OptionButton:
            return "Radio";
        case K::StatusBar:
            return "StatusBar";
        default:
            // Any other kind gets "", which ApplySkin skips.
            return {};
    }
}

namespace {

bool InToolBar(const ui::Control& control) {
    // Only the control's direct container counts.
    return control.container() != nullptr &&
           control.container()->kind() == ui::ControlKind::ToolBar;
}

}  // namespace

void ApplySkin(ui::Form& form, const SkinFile& skin) {
    for (const auto& control : form.controls()) {
        // Toolbar buttons are the skin's own buttons, not command buttons.
        if (InToolBar(*control)) continue;
        const std::string name = SkinLookFor(control->kind());
        if (name.empty()) continue;
        try {
            // A missing look, or a throw from look or setLook, leaves the control's look
            // unchanged.
            if (auto look = skin.look(name)) control->setLook(look);
        } catch (const std::exception&) {
            // A control that cannot take its look keeps the one it has.
        }
    }
}

void LoadMainSkin(ui::Form& window, ui::Platform&, const std::string& skinFile) {
    const SkinFile skin = ReadSkinFile(skinFile);
    if (!skin.usable) return;
    window.setLook(skin.look(kMainLook));
    ApplySkin(window, skin);
    for (const auto& control : window.controls()) {
        if (!InToolBar(*control)) continue;
        // Looked up by the control's name, so a toolbar button is skinned only when the skin has a
        // button of that name.
        auto button = skin.button(control->name());
        if (!button) continue;
        control->setLook(button);
        const std::string& tip = button->value("Tip", false);
        // An empty Tip leaves the control's existing tooltip in place.
        if (!tip.empty()) control->setToolTip(tip);
    }
}

namespace {

void Skin(ui::Form& window, const SkinFile& skin, const std::string& title, TitleOrder order) {
    if (skin.usable) window.setLook(skin.look(kDialogLook));
    // The title is set once, on one side of ApplySkin as order asks. An unusable skin still gets
    // its title.
    if (order == TitleOrder::BeforeApplySkin) window.setTitle(title);
    if (skin.usable) ApplySkin(window, skin);
    if (order == TitleOrder::AfterApplySkin) window.setTitle(title);
}

}  // namespace

bool SetUpDialogSkin(ui::Form& window, ui::Platform& platform, const std::string& skinFile,
                     const std::string& title, const std::string& appTitle, TitleOrder order) {
    // Only existence is checked here. A file that exists but is not usable still returns true,
    // with only the title set.
    if (!common::FileSystem().fileExists(skinFile)) {
        platform.messageBox(kCantLoadSkin, appTitle, ui::MsgButtons::Ok, ui::MsgIcon::None);
        return false;
    }
    Skin(window, ReadSkinFile(skinFile), title, order);
    return true;
}

void SkinDialog(ui::Form& window, const std::string& skinFile, const std::string& title,
                TitleOrder order) {
    // Unlike SetUpDialogSkin, there is no existence check and no message.
    Skin(window, ReadSkinFile(skinFile), title, order);
}

bool SetSkinButtonEnabled(ui::Form& window, const std::string& name, bool enabled) {
    ui::Control* button = window.find(name);
    // A name that is missing or is not a toolbar button returns false and changes nothing.
    if (button == nullptr || !InToolBar(*button)) return false;
    button->setEnabled(enabled);
    return true;
}

}  // namespace fw::shell
