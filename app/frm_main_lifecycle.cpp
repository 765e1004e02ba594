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

void FrmMain::Form_Load() {
    setLoaded(true);
    ui::Platform& platform = program_.platform();
    const std::string folder = platform.programFolder();

    shell::LoadMainSkin(*this, platform, InProgramFolder(folder, kSkinFile));
    shell::ShowSplash(platform, InProgramFolder(folder, kSplashFile));
    for (int i = 0; i < kSplashPaintRounds; ++i) platform.doEvents();

    // A component that cannot be created or queried ends the start-up with its error.
    VideoFileIn = program_.MakeVideoFile();
    VideoFileOut = program_.MakeVideoFile();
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
    applyLanguage();

    // Loading the settings window reads the settings and shows the stored output folder.
    program_.frmSettings().applyLanguage();

    shell::CloseSplash(platform);
}

void FrmMain::Form_QueryUnload() {
    ui::Platform& platform = program_.platform();
    program_.SaveSettings();
    SaveLanguageFile(platform.settings(), program_.language.LanguageFile);
    VideoFileIn.reset();
    VideoFileOut.reset();
    convert::FrmSettings& settings = program_.frmSettingsModel();
    if (settings.visible()) platform.hide(settings);
    settings.setLoaded(false);
    platform.endProgram();
}

void FrmMain::closeRequested() {
    Form_QueryUnload();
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
    program_.frmSettings().applyLanguage();
}

}  // namespace fw::app
