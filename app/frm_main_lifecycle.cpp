#include <exception>

#include "app/frm_main.h"
#include "app/program.h"
#include "app/program_files.h"
#include "lang/language.h"
#include "lang/language_list.h"
#include "shell/skin.h"
#include "shell/splash.h"

namespace fw::app {

namespace {
// Enough rounds of pending events for the splash to be painted before the long queries.
constexpr int kSplashPaintRounds = 14;
}  // namespace

bool FrmMain::Form_Load() {
    setLoaded(true);
    ui::Platform& platform = program_.platform();
    const std::string folder = platform.programFolder();
    // Start-up lets events run (the splash rounds, a message box); the session may end in them,
    // and the unload has then released what start-up made so far.
    const auto ended = [&platform] {
        if (!platform.ending()) return false;
        shell::CloseSplash(platform);
        return true;
    };

    shell::LoadMainSkin(*this, platform, InProgramFolder(folder, kSkinFile));
    shell::ShowSplash(platform, InProgramFolder(folder, kSplashFile));
    for (int i = 0; i < kSplashPaintRounds; ++i) {
        platform.doEvents();
        if (ended()) return false;
    }

    // A component that cannot be created or queried ends the start-up with its error.
    NewVideoFiles();
    program_.appTitle = Program::kAppTitle;
    FillCodecLists();

    cmbFramerateAVI.setListIndex(3);
    cmbAudioBitrateMPEG.setListIndex(7);
    cmbVideoBitrateMPEG.setListIndex(1);
    cmbFramerateMPEG.setListIndex(3);

    SourceDuration = 0;
    InputFileType = -1;
    optToAvi.setChecked(true);
    ButtonsEnabled = true;
    Converting = false;
    StopRequested = false;

    LoadLanguageSetting();
    if (ended()) return false;
    applyLanguage();

    // Loading the settings window reads the settings and shows the stored output folder.
    program_.frmSettings().applyLanguage();
    startedUp_ = true;

    shell::CloseSplash(platform);
    return true;
}

namespace {

// The program is ending: a file that cannot be finalised has no one left to be told.
void CloseForTheEnd(video::VideoFile* file) {
    if (file == nullptr) return;
    try {
        file->Close();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool FrmMain::Form_QueryUnload(ui::UnloadMode) {
    ui::Platform& platform = program_.platform();
    if (Converting) {
        // The run below this handler stops at its next check; its timer reads what goes now.
        StopRequested = true;
        Timer1.setEnabled(false);
    }
    // The output first, so that what was written is a finished, playable file whatever happens
    // after; then the source.
    CloseForTheEnd(VideoFileOut.get());
    CloseForTheEnd(VideoFileIn.get());
    // Before start-up has read the settings there is nothing to save, and saving would overwrite
    // the stored ones with what the window shows before they are read.
    if (startedUp_) {
        program_.SaveSettings();
        SaveLanguageFile(platform.settings(), program_.language.LanguageFile);
    }
    program_.Retire(std::move(VideoFileIn));
    program_.Retire(std::move(VideoFileOut));
    program_.UnloadWindows();
    platform.endProgram();
    return true;
}

convert::CopyHooks FrmMain::ConversionHooks() {
    convert::CopyHooks hooks;
    hooks.stopRequested = [this] { return StopRequested; };
    hooks.progress = [this](int percent) { ProgressBar1.setValue(percent); };
    hooks.doEvents = [this] { program_.platform().doEvents(); };
    hooks.ending = [this] { return program_.platform().ending() || !loaded(); };
    return hooks;
}

void FrmMain::LoadLanguageSetting() {
    ui::Platform& platform = program_.platform();
    program_.language.LanguageFile = LoadLanguageFile(platform.settings());
    lang::FillLanguageList(ImageCombo1, Frame6, program_.language, platform,
                           platform.programFolder(), program_.appTitle);
    ImageCombo1.onClick = [this] { ImageCombo1_Change(); };
}

void FrmMain::applyLanguage() {
    lang::ApplyLanguage(*this, program_.platform().programFolder(), program_.language);
    cmdConvert.setText(lang::GetLangGeneral(Converting ? 1000 : 1001, program_.LanguagePath()));
    lang::RepaintControls(*this);
}

void FrmMain::ImageCombo1_Change() {
    if (!lang::PickLanguage(ImageCombo1, program_.language)) return;
    applyLanguage();
    // Referring to the settings window loads it again when its close box unloaded it, as any use
    // of it does; it is then re-labelled with the others.
    program_.frmSettings();
    // Every loaded window shows the new language at once, not only from its next showing.
    for (ui::Form* window : program_.windows()) {
        if (window->loaded()) window->applyLanguage();
    }
}

}  // namespace fw::app
