#include "app/program.h"

#include <clocale>
#include <utility>

#include "app/program_files.h"
#include "shell/skin.h"

namespace fw::app {

Program::Program(ui::Platform& platform, VideoFactory makeVideoFile, extract::FrameTools frameTools)
    : platform_(platform), makeVideoFile_(std::move(makeVideoFile)) {
    frmMain_ = std::make_unique<FrmMain>(*this);
    convert::FrmSettings::Hooks hooks;
    hooks.loadSettings = [this] { LoadSettings(); };
    hooks.saveSettings = [this] { SaveSettings(); };
    hooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    frmSettings_ = std::make_unique<convert::FrmSettings>(platform_, settings, std::move(hooks));
    frmSettings_->setUpSkin = [this](ui::Form& form) {
        return SetUpDialogSkin(form, "Output Video Settings");
    };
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
    frmOverWrite_->setUpSkin = [this](ui::Form& form) {
        return SetUpDialogSkin(form, "Confirm Overwriting?!");
    };

    extract::FrmDecompile::Hooks decompileHooks;
    decompileHooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    decompileHooks.general = [this](int number) {
        return lang::GetLangGeneral(number, LanguagePath());
    };
    decompileHooks.appTitle = [this] { return appTitle; };
    decompileHooks.makeVideoFile = [this] { return MakeVideoFile(); };
    decompileHooks.retire = [this](std::unique_ptr<video::VideoFile> file) {
        Retire(std::move(file));
    };
    // The extraction window is skinned at its load without testing for the file.
    decompileHooks.skin = [this](ui::Form& form) {
        shell::SkinDialog(form, SkinPath(), "Video Decompiler", shell::TitleOrder::BeforeApplySkin);
    };
    frmDecompile_ = std::make_unique<extract::FrmDecompile>(platform_, std::move(frameTools),
                                                            std::move(decompileHooks));
    info::FrmVideoInfo::Hooks infoHooks;
    infoHooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    infoHooks.makeVideoFile = [this] { return MakeVideoFile(); };
    infoHooks.retire = [this](std::unique_ptr<video::VideoFile> file) { Retire(std::move(file)); };
    infoHooks.firstSelectedSource = [this]() -> std::string {
        const ui::Control& list = frmMain_->lstFiles;
        for (int i = 0; i < list.itemCount(); ++i) {
            if (list.selected(i)) return list.items()[static_cast<size_t>(i)];
        }
        return {};
    };
    infoHooks.decimalSeparator = [] {
        const std::lconv* conventions = std::localeconv();
        return conventions && conventions->decimal_point && conventions->decimal_point[0]
                   ? conventions->decimal_point[0]
                   : '.';
    };
    // The information dialog is skinned on every showing; without the skin file it unloads.
    // The information dialog sets its title before its controls take their looks.
    infoHooks.skin = [this](ui::Form& form) {
        return SetUpDialogSkin(form, "Video Information", shell::TitleOrder::BeforeApplySkin);
    };
    frmVideoInfo_ = std::make_unique<info::FrmVideoInfo>(platform_, std::move(infoHooks));

    shell::FrmAbout::Hooks aboutHooks;
    aboutHooks.applyLanguageFile = [this](ui::Form& form) {
        lang::ApplyLanguageFile(form, LanguagePath(), language);
    };
    aboutHooks.appTitle = [this] { return appTitle; };
    aboutHooks.skinFile = [this] { return SkinPath(); };
    frmAbout_ = std::make_unique<shell::FrmAbout>(platform_, std::move(aboutHooks));

    // In the order the program's end unloads them: frmAbout, frmDecompile and frmOverWrite come
    // before frmSettings, frmVideoInfo after it. A new window is one line here.
    windows_ = {
        frmAbout_.get(),
        frmDecompile_.get(),
        frmOverWrite_.get(),
        frmSettings_.get(),
        frmVideoInfo_.get(),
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

extract::FrmDecompile& Program::frmDecompile() {
    frmDecompile_->load();
    return *frmDecompile_;
}

convert::FrmSettings& Program::frmSettings() {
    // A settings window that cannot load (its skin file is missing) would have read the record:
    // the record is read all the same, so that a run converts with the stored settings.
    if (!frmSettings_->load()) LoadSettings();
    return *frmSettings_;
}

std::string Program::SkinPath() {
    return InProgramFolder(platform_.programFolder(), kSkinFile);
}

bool Program::SetUpDialogSkin(ui::Form& window, const std::string& title,
                              shell::TitleOrder order) {
    return shell::SetUpDialogSkin(window, platform_, SkinPath(), title, appTitle, order);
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
    if (!frmSettings_->load()) {
        // Its controls were never filled from the record: saving them would replace the stored
        // settings with the window's design values. Only the output folder is the user's.
        if (outPathLoaded_) {
            platform_.settings().write(kSettingsApplication, kSettingsSection, "OutPath",
                                       frmMain_->txtOutPath.text());
        }
        return;
    }
    SettingsTexts texts = frmSettings().texts();
    texts.outPath = frmMain_->txtOutPath.text();
    app::SaveSettings(platform_.settings(), texts);
}

}  // namespace fw::app
