#include <exception>

#include "app/frm_main.h"
#include "app/program.h"
#include "common/file_system.h"

namespace fw::app {

namespace {

constexpr const char* kSelectOne = "Please select one file to be Decompiled";
constexpr const char* kCheckSource = "This operation can't be done check the source file";

// Creates `folder` when it is missing; the reason when it cannot.
std::string EnsureFolder(const std::string& folder) {
    const common::FileSystem& fileSystem = common::ProgramFileSystem();
    if (fileSystem.folderExists(folder)) return {};
    try {
        fileSystem.createFolder(folder);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

}  // namespace

void FrmMain::cmdDecompile_Click() {
    ui::Platform& platform = program_.platform();
    if (lstFiles.selectedCount() != 1) {
        platform.messageBox(kSelectOne, program_.appTitle, ui::MsgButtons::Ok, ui::MsgIcon::None);
        return;
    }
    extract::FrmDecompile& window = program_.frmDecompile();
    window.bDonotClose = false;
    ConvertWholeList = false;
    lstTemp.clear();
    window.applyLanguage();

    if (optPath.checked()) {
        // Frames cannot go into a folder that cannot be made: the launch stops here.
        const std::string reason = EnsureFolder(txtOutPath.text());
        if (!reason.empty()) {
            platform.messageBox("The output folder cannot be created: " + reason, program_.appTitle,
                                ui::MsgButtons::Ok, ui::MsgIcon::Exclamation);
            return;
        }
    }
    window.outFolder = optPath.checked() ? txtOutPath.text() : std::string();

    FillListOut2();
    bool Sel = true;
    if (!CheckFolders(Sel) || platform.ending()) return;

    // From here on a failing step is skipped; the saves into a folder that is missing report it.
    for (int i = 0; i < lstFiles.itemCount() && i < ListOut2.itemCount(); ++i) {
        if (lstFiles.selected(i)) (void)EnsureFolder(ListOut2.items()[static_cast<size_t>(i)]);
    }
    FillTempSources();
    FillListTemp();
    if (lstTemp.itemCount() == 0) return;

    const std::string src = lstTemp.items()[0];
    if (optSameFolder.checked()) {
        const int type = platform.driveType(src);
        if (type == ui::DriveCdRom || type == ui::DriveUnknown) {
            platform.messageBox(kCheckSource, program_.appTitle, ui::MsgButtons::Ok,
                                ui::MsgIcon::None);
            return;
        }
    }
    // The frames go into the folder planned for this source, under the name the user gave it in
    // the existing-folder dialog when it was renamed there.
    window.plannedFolder = listOutTemp.itemCount() > 0 ? listOutTemp.items()[0] : std::string();
    window.StartDecompile(src, 1, static_cast<std::int16_t>(lstTemp.itemCount()));
    if (platform.ending()) return;
    window.bDonotClose = true;
    platform.showModal(window, this);
}

void FrmMain::mnuVidInfo_Click() {
    info::FrmVideoInfo& dialog = program_.frmVideoInfoModel();
    dialog.load();
    dialog.applyLanguage();
    program_.platform().showModal(dialog, this);
}

}  // namespace fw::app
