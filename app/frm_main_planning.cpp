#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/frm_main.h"
#include "app/program.h"
#include "common/file_system.h"
#include "common/native_path.h"
#include "common/same_path.h"
#include "convert/output_planning.h"

namespace fw::app {

namespace {

// Planning tests the target buttons in this order; none of the first three means AVI.
convert::OutputTarget ChosenTarget(const FrmMain& m) {
    if (m.optToWMV.checked()) return convert::OutputTarget::WindowsMedia;
    if (m.optToRealMedia.checked()) return convert::OutputTarget::RealMedia;
    if (m.optToMpeg.checked()) return convert::OutputTarget::Mpeg;
    return convert::OutputTarget::Avi;
}

convert::OutputPlace ChosenPlace(const FrmMain& m) {
    return {m.optSameFolder.checked(), m.txtOutPath.text()};
}

// Fills `planned` with the frame folder of every entry of `sources`.
void FillFrameFolders(const FrmMain& m, const ui::Control& sources, ui::Control& planned) {
    const convert::OutputPlace place = ChosenPlace(m);
    const char separator = common::ProgramFileSystem().separator();
    planned.clear();
    for (const std::string& source : sources.items()) {
        planned.addItem(convert::PlannedFrameFolder(source, place, separator));
    }
}

// Relative output folders are read from the program's working folder, as the file system will.
std::string CurrentFolder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string() : common::Utf8Text(here);
}

}  // namespace

void FrmMain::FillListOut() {
    const convert::OutputTarget target = ChosenTarget(*this);
    const convert::OutputPlace place = ChosenPlace(*this);
    const char separator = common::ProgramFileSystem().separator();
    ListOut.clear();
    for (const std::string& source : lstFiles.items()) {
        ListOut.addItem(convert::PlannedOutputFile(source, target, place, separator));
    }
}

void FrmMain::FillListOut2() {
    FillFrameFolders(*this, lstFiles, ListOut2);
}

void FrmMain::FillTempSources() {
    for (int i = 0; i < lstFiles.itemCount(); ++i) {
        if (ConvertWholeList || lstFiles.selected(i))
            lstTemp.addItem(lstFiles.items()[static_cast<size_t>(i)]);
    }
}

void FrmMain::FillListTemp() {
    FillFrameFolders(*this, lstTemp, listOutTemp);
    // A frame folder the user renamed in the existing-output dialog is where that source's frames
    // must go, or they would land in the folder the user meant to keep. ListOut2 holds the rename
    // while it is planned for the list as it stands: an entry in the folder planned now, under
    // another name.
    if (ListOut2.itemCount() != lstFiles.itemCount()) return;
    const common::FileSystem& fileSystem = common::ProgramFileSystem();
    for (int k = 0; k < lstTemp.itemCount(); ++k) {
        const auto& sources = lstFiles.items();
        const auto found =
            std::find(sources.begin(), sources.end(), lstTemp.items()[static_cast<size_t>(k)]);
        if (found == sources.end()) continue;
        const std::string& renamed = ListOut2.items()[static_cast<size_t>(found - sources.begin())];
        const std::string& planned = listOutTemp.items()[static_cast<size_t>(k)];
        const char separator = fileSystem.separator();
        if (renamed != planned &&
            common::NormalPath(fileSystem.parentFolder(renamed), separator) ==
                common::NormalPath(fileSystem.parentFolder(planned), separator)) {
            listOutTemp.setItemText(k, renamed);
        }
    }
}

bool FrmMain::CheckFiles(bool&) {
    return CheckPlannedOutputs(ListOut, false);
}

bool FrmMain::CheckFolders(bool&) {
    return CheckPlannedOutputs(ListOut2, true);
}

// Each round lists what is still to be confirmed and shows the dialog; renamed outputs are
// checked again in the next round. Outputs the user agreed to overwrite (those kept with their
// names after answering Yes) stay agreed for the rounds that follow, but only under the path
// agreed: a name given later is checked like any other.
bool FrmMain::CheckPlannedOutputs(ui::Control& planned, bool folders) {
    const common::FileSystem& fileSystem = common::ProgramFileSystem();
    const auto exists = [&fileSystem, folders](const std::string& path) {
        return folders ? fileSystem.folderExists(path) : fileSystem.fileExists(path);
    };
    const std::string currentFolder = CurrentFolder();
    convert::OverwriteOutcome& outcome = program_.overwrite;
    std::map<int, std::string> agreed;
    for (;;) {
        outcome.OverwriteAccepted = false;
        std::vector<convert::PlannedOutput> batch;
        const int count = std::min(lstFiles.itemCount(), planned.itemCount());
        for (int i = 0; i < count; ++i) {
            batch.push_back({lstFiles.items()[static_cast<size_t>(i)],
                             planned.items()[static_cast<size_t>(i)],
                             ConvertWholeList || lstFiles.selected(i)});
        }
        const std::vector<int> listed =
            convert::OutputsToConfirm(batch, exists, agreed, currentFolder, fileSystem.separator());

        convert::FrmOverWrite& dialog = program_.frmOverWrite();
        dialog.Clear(planned);
        for (int i : listed) {
            dialog.AddOutput(planned.items()[static_cast<size_t>(i)], i,
                             lstFiles.items()[static_cast<size_t>(i)]);
        }
        if (listed.empty()) return true;
        dialog.Label1.setText(folders ? convert::FrmOverWrite::kFolderPrompt
                                      : convert::FrmOverWrite::kFilePrompt);
        dialog.applyLanguage();
        program_.platform().showModal(dialog, this);
        // A program that ends while the dialog is open has no batch left to run.
        if (program_.platform().ending()) return false;

        if (outcome.OverwriteCancelled) return false;
        if (outcome.OverwriteAccepted && dialog.renamedCount() == 0) return true;
        // Hidden with no answer and no new name (nothing the dialog's own buttons do): showing it
        // again would ask the same forever, and going on would overwrite unasked.
        if (!outcome.OverwriteAccepted && dialog.renamedCount() == 0) return false;
        // New names were given: those the user kept after agreeing stay agreed, and the new
        // names are checked again.
        for (const auto& [index, path] : dialog.agreedOutputs()) agreed[index] = path;
    }
}

}  // namespace fw::app
