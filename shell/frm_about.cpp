/*
 * Behaviour of the About form. Loading it sets up the dialog skin and fills in the title and
 * version; its buttons close it or start a system information tool; the link label opens its own
 * text as a URL. The program title and skin file come from hooks, each taken as empty when the
 * hook is unset. StartSysInfo tries two machine values in turn, asks the platform only when
 * neither exists, and shows a message box whenever nothing starts.
 */
#include "shell/frm_about.h"

#include "common/file_system.h"
#include "common/version.h"
#include "shell/skin.h"

namespace fw::shell {

FrmAbout::FrmAbout(ui::Platform& platform, Hooks hooks)
    : ui::Form("frmAbout", "About"), platform_(platform), hooks_(std::move(hooks)) {
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
    lblWebSite.onClick = [this] { lblWebSite_Click(); };
}

std::string FrmAbout::VersionText(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + std::to_string(minor) + ".0." +
           std::to_string(revision);
}

bool FrmAbout::Form_Load() {
    const std::string appTitle = hooks_.appTitle ? hooks_.appTitle() : std::string();
    const std::string skinFile = hooks_.skinFile ? hooks_.skinFile() : std::string();
    // With no skin file, SetUpDialogSkin has already told the user, the load fails and the labels
    // stay as declared.
    if (!SetUpDialogSkin(*this, platform_, skinFile, kTitle, appTitle)) return false;
    lblVersion.setText(VersionText(kVersionMajor, kVersionMinor, kVersionPatch));
    lblTitle.setText(appTitle);
    return true;
}

void FrmAbout::applyLanguage() {
    // The opener's applyLanguage is what loads the window.
    if (!load()) return;
    // An unset hook leaves the captions as loaded.
    if (hooks_.applyLanguageFile) hooks_.applyLanguageFile(*this);
}

void FrmAbout::cmdOK_Click() {
    unload(ui::UnloadMode::Code);
}

void FrmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void FrmAbout::lblWebSite_Click() {
    // The label's own text is the address opened, so changing the caption changes the link.
    platform_.openUrl(lblWebSite.text());
}

bool FrmAbout::GetKeyValue(const std::string& KeyName, const std::string& SubKeyRef,
                           std::string& KeyVal) {
    auto value = platform_.machineValue(KeyName, SubKeyRef);
    if (!value) {
        KeyVal.clear();
        return false;
    }
    // A string value ends at its first NUL.
    KeyVal = value->substr(0, value->find('\0'));
    return true;
}

void FrmAbout::StartSysInfo() {
    std::string path;
    bool started = false;
    // The first value holds the tool's full path. The second holds a folder, which is joined to
    // the tool's file name and checked for existence.
    if (GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
        started = platform_.startProgram(path);
    } else if (GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path)) {
        const std::string tool = path + common::kNativeSeparator + "MSINFO32.EXE";
        // A folder without the tool leaves started false, and the platform's tool is not tried.
        if (common::FileSystem().fileExists(tool)) started = platform_.startProgram(tool);
    } else {
        // Reached only when neither machine value exists.
        started = platform_.showSystemInformation();
    }
    if (started) return;
    platform_.messageBox(kNoSysInfo, hooks_.appTitle ? hooks_.appTitle() : std::string(),
                         ui::MsgButtons::Ok, ui::MsgIcon::None);
}

}  // namespace fw::shell
