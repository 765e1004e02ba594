#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_main.h"
#include "app/settings_store.h"
#include "convert/frm_overwrite.h"
#include "convert/frm_settings.h"
#include "extract/frame_tools.h"
#include "extract/frm_decompile.h"
#include "info/frm_video_info.h"
#include "lang/language.h"
#include "shell/frm_about.h"
#include "shell/skin.h"
#include "ui/platform.h"
#include "video/video_file.h"

namespace fw::app {

// The program-wide state and windows: the platform, the language choice, the conversion settings,
// the way video-file objects are made, and the windows. The main window is the start object:
// frmMain().load() starts the program, its unload (close box, end of the session) ends it.
class Program {
  public:
    using VideoFactory = std::function<std::unique_ptr<video::VideoFile>()>;

    // The title of every message box that gives none.
    static constexpr const char* kAppTitle = "KVL Framewright&Decompiler";

    // `makeVideoFile` makes the video-file objects every window creates at its load; `frameTools`
    // the extraction window's transform, image writer and preview (inert ones when left unset).
    Program(ui::Platform& platform, VideoFactory makeVideoFile, extract::FrameTools frameTools = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::Platform& platform() { return platform_; }
    std::unique_ptr<video::VideoFile> MakeVideoFile() { return makeVideoFile_(); }

    lang::LanguageState language;
    ConversionSettings settings;
    std::string appTitle;  // set by the main window's start-up

    // Path of the chosen language file.
    std::string LanguagePath();
    // The windows. Referring to frmSettings loads it when it is not loaded (its load reads the
    // settings), as any use of an unloaded window does.
    FrmMain& frmMain() { return *frmMain_; }
    convert::FrmSettings& frmSettings();
    // The window as it is, loaded or not; for the shell, which binds widgets once.
    convert::FrmSettings& frmSettingsModel() { return *frmSettings_; }
    // The existing-output dialog, loaded on use; its outcome is program-wide.
    convert::FrmOverWrite& frmOverWrite();
    convert::FrmOverWrite& frmOverWriteModel() { return *frmOverWrite_; }
    convert::OverwriteOutcome overwrite;
    // The extraction window and the information dialog, loaded on first use.
    extract::FrmDecompile& frmDecompile();
    extract::FrmDecompile& frmDecompileModel() { return *frmDecompile_; }
    info::FrmVideoInfo& frmVideoInfoModel() { return *frmVideoInfo_; }

    // The About box, loaded by its applyLanguage when the toolbar opens it.
    shell::FrmAbout& frmAbout() { return *frmAbout_; }
    // Path of the skin file beside the program, and the skin set-up of a dialog's load titled
    // `title`: false when the window must not load.
    std::string SkinPath();
    bool SetUpDialogSkin(ui::Form& window, const std::string& title,
                         shell::TitleOrder order = shell::TitleOrder::AfterApplySkin);

    // The windows the main window's unload unloads before the program ends, in that order.
    const std::vector<ui::Form*>& windows() const { return windows_; }
    // Unloads every loaded window of windows(), in order; the program is ending.
    void UnloadWindows();
    // Keeps a video-file object that a window has closed and released until the program itself
    // goes. The release may run nested inside a call of that object (a close that came through
    // the events its open or copy let run), which must return into a live object; by the time the
    // program goes, every event loop has been left.
    void Retire(std::unique_ptr<video::VideoFile> file);

    // modSettings: read the record (and, at the first load of the run, the output folder) from
    // the store; write the settings window's controls and the output folder to it.
    void LoadSettings();
    void SaveSettings();

  private:
    ui::Platform& platform_;
    VideoFactory makeVideoFile_;
    bool outPathLoaded_ = false;
    std::unique_ptr<FrmMain> frmMain_;
    std::unique_ptr<convert::FrmSettings> frmSettings_;
    std::unique_ptr<convert::FrmOverWrite> frmOverWrite_;
    std::unique_ptr<extract::FrmDecompile> frmDecompile_;
    std::unique_ptr<info::FrmVideoInfo> frmVideoInfo_;
    std::unique_ptr<shell::FrmAbout> frmAbout_;
    std::vector<ui::Form*> windows_;
    std::vector<std::unique_ptr<video::VideoFile>> retired_;
};

}  // namespace fw::app
