#include "lang/language.h"

#include <exception>

#include "lang/profile_reader.h"

namespace fw::lang {
namespace {

using ui::ControlKind;

bool TakesCaption(ControlKind kind) {
    switch (kind) {
        case ControlKind::MenuItem:
        case ControlKind::CheckBox:
        case ControlKind::Button:
        case ControlKind::OptionButton:
        case ControlKind::Label:
        case ControlKind::SkinLabel:
        case ControlKind::Frame:
        case ControlKind::TextBox:
            return true;
        default:
            return false;
    }
}

}  // namespace

void ApplyLanguageFile(ui::Form& form, const std::string& path, const LanguageState& state) {
    if (!state.LanguageLoaded) return;
    try {
        // One parse for the whole walk; a missing file leaves every control as it is.
        const auto file = LoadProfileFile(path);
        if (!file) return;
        for (const auto& control : form.controls()) {
            if (control->tag().empty() || !TakesCaption(control->kind())) continue;
            const std::string value = file->value(form.name(), control->tag());
            if (!value.empty()) control->setText(value);
        }
    } catch (const std::exception&) {
        // A failing control (or a handler its new text runs) ends the walk without a message.
    }
}

void ApplyLanguage(ui::Form& form, const std::string& programFolder, const LanguageState& state) {
    if (!state.LanguageLoaded) return;
    ApplyLanguageFile(form, LanguageFilePath(programFolder, state.LanguageFile), state);
}

void RepaintControls(ui::Form& form) {
    for (const auto& control : form.controls()) {
        try {
            control->repaint();
        } catch (const std::exception&) {
            // A control that cannot repaint does not keep the others from it.
        }
    }
}

std::string GetLangMessage(const std::string& key, const std::string& defaultText,
                           const std::string& path, const LanguageState& state) {
    if (!state.LanguageLoaded) return defaultText;
    std::string value = ReadProfileString(path, kMessageSection, key);
    return value.empty() ? defaultText : value;
}

std::string GetLangGeneral(int number, const std::string& path) {
    std::string value = ReadProfileString(path, kGeneralSection, std::to_string(number));
    return value.empty() ? "Error" : value;
}

}  // namespace fw::lang
