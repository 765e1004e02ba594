#include "app/program.h"

#include <utility>

namespace fw::app {

Program::Program(ui::Platform& platform, VideoFactory makeVideoFile)
    : platform_(platform), makeVideoFile_(std::move(makeVideoFile)) {
    frmMain_ = std::make_unique<FrmMain>(*this);
    convert::FrmSettings::Hooks hooks;
    hooks.loadSettings = [this] { LoadSettings(); };
    hooks.saveSettings = [this] { SaveSettings(); };
    hooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    frmSettings_ = std::make_unique<convert::FrmSettings>(platform_, settings, std::move(hooks));
    convert::FrmOverWrite::Hooks overwriteHooks;
    overwriteHooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    overwriteHooks.message = [this](const std::string& key, const std::string& defaultText) {
        return lang::GetLangMessage(key, defaultText, LanguagePath(), language);
    };
    overwriteHooks.appTitle = [this] { return appTitle; };
    frmOverWrite_ =
        std::make_unique<convert::FrmOverWrite>(platform_, overwrite, std::move(overwriteHooks));

    // In the order the program's end unloads them: frmAbout, frmDecompile and frmOverWrite come
    // before frmSettings, frmVideoInfo after it. A new window is one line here.
    windows_ = {
        frmOverWrite_.get(),
        frmSettings_.get(),
    };
}

Program::~Program() = default;

std::string Program::LanguagePath() {
    return lang::LanguageFilePath(platform_.programFolder(), language.LanguageFile);
}

convert::FrmOverWrite& Program::frmOverWrite() {
    frmOverWrite_->load();
    return *frmOverWrite_;
}

convert::FrmSettings& Program::frmSettings() {
    frmSettings_->load();
    return *frmSettings_;
}

void Program::UnloadWindows() {
    // A window that refuses (one that only hides) keeps its state until the program goes.
    for (ui::Form* window : windows_) window->unload(ui::UnloadMode::ProgramEnding);
}

void Program::Retire(std::unique_ptr<video::VideoFile> file) {
    if (file) retired_.push_back(std::move(file));
}

void Program::LoadSettings() {
    app::LoadSettings(platform_.settings(), settings);
    // Only the first load of the run shows the stored folder. A later load (after the settings
    // window was closed with its close box, or after its OK, which has just saved the box) must
    // not replace a folder the user typed since.
    if (!outPathLoaded_) {
        frmMain_->txtOutPath.setText(LoadOutPath(platform_.settings(), DefaultOutPath(platform_)));
        outPathLoaded_ = true;
    }
}

void Program::SaveSettings() {
    SettingsTexts texts = frmSettings().texts();
    texts.outPath = frmMain_->txtOutPath.text();
    app::SaveSettings(platform_.settings(), texts);
}

}  // namespace fw::app
