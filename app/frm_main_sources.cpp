// The main window's source list (adding through the open dialog and by drop, refusing
// duplicates, removing) and the probing of a source before it is converted.

#include "app/program.h"
#include "app/settings_store.h"
#include "common/file_system.h"
#include "lang/language.h"
#include "sources/source_list.h"
#include "sources/source_probe.h"

namespace fw::app {

namespace {
// The folder the open dialog showed last, kept with the other settings so that the next run
// opens there too.
constexpr const char* kOpenFolderKey = "InPath";
}  // namespace

// ---- source list ----

std::vector<std::string> FrmMain::ShowOpenDialog(const std::string& filter,
                                                 const std::string& title) {
    ui::SettingsStore& store = program_.platform().settings();
    std::string folder = store.read(kSettingsApplication, kSettingsSection, kOpenFolderKey, "");
    if (!common::ProgramFileSystem().folderExists(folder)) folder.clear();
    std::vector<std::string> names = program_.platform().openFileNames(title, filter, folder);
    if (names.empty()) return {sources::kDialogCancelled};
    const std::string chosenIn = common::ParentFolder(names.front());
    if (!chosenIn.empty() && chosenIn != folder) {
        store.write(kSettingsApplication, kSettingsSection, kOpenFolderKey, chosenIn);
    }
    return names;
}

void FrmMain::AddFilesFromDialog() {
    const std::vector<std::string> names =
        ShowOpenDialog(sources::kOpenDialogFilter, sources::kOpenDialogTitle);
    if (names.front() == sources::kDialogCancelled) return;
    ClearRunOutcomes();
    for (const std::string& name : names) {
        const std::string path = sources::SourcePath(name);
        if (IsInList(path)) {
            ShowDuplicateSource(path);
        } else {
            AddItemWithExtent(lstFiles, path);
        }
    }
}

bool FrmMain::IsInList(const std::string& path) const {
    return sources::IsInList(lstFiles, path);
}

int FrmMain::AddItemWithExtent(ui::Control& list, const std::string& text) {
    return sources::AddItemWithExtent(program_.platform(), list, lstFiles, text);
}

void FrmMain::ShowDuplicateSource(const std::string& path) {
    const std::string language = program_.LanguagePath();
    program_.platform().messageBox(
        lang::GetLangMessage("1007", "File '", language, program_.language) + path +
            lang::GetLangMessage("1008", "' is already exist in the list.", language,
                                 program_.language),
        program_.appTitle, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation);
}

void FrmMain::mnuAdd_Click() {
    AddFilesFromDialog();
}

void FrmMain::mnuRemoveItem_Click() {
    ClearRunOutcomes();
    sources::RemoveSelectedSources(lstFiles, ListOut);
}

void FrmMain::mnuRemoveAll_Click() {
    ClearRunOutcomes();
    sources::RemoveAllSources(lstFiles, ListOut);
}

// Folders are not searched and other files are skipped, both without a word; dropped entries are
// appended without measuring.
void FrmMain::lstFiles_OLEDragDrop(const std::vector<std::string>& paths) {
    ClearRunOutcomes();
    for (const std::string& dropped : paths) {
        if (sources::IsFolder(dropped) || !sources::IsSourceExtension(dropped)) continue;
        const std::string path = sources::SourcePath(dropped);
        if (IsInList(path)) {
            ShowDuplicateSource(path);
        } else {
            lstFiles.addItem(path);
        }
    }
}

// ---- source probing ----

void FrmMain::NewVideoFiles() {
    VideoFileIn.reset();
    VideoFileOut.reset();
    VideoFileIn = program_.MakeVideoFile();
    VideoFileOut = program_.MakeVideoFile();
    VideoFileIn->ParsingVideoFile = [this](int percent) { VideoFileIn_ParsingVideoFile(percent); };
}

void FrmMain::VideoFileIn_ParsingVideoFile(int Percent) {
    ProgressBar1.setValue(sources::ParsingProgress(Percent));
    program_.platform().doEvents();
}

void FrmMain::OpenSourceFile(const std::string& path) {
    ui::Platform& platform = program_.platform();
    video::VideoFile* const file = VideoFileIn.get();
    // The events this routine lets run may close the window, which releases the file, or end
    // the program; the routine then leaves without touching either and without a word.
    // A stop clicked while the file is parsed ends the run the same way, without a word.
    const auto gone = [&] {
        return platform.ending() || !loaded() || VideoFileIn.get() != file ||
               (Converting && StopRequested);
    };
    try {
        platform.doEvents();
        InputFileType = -1;
        if (gone()) return;
        if (file != nullptr) {
            InputFileType = sources::FormatTestResult(*file, path);
            if (file->IsSupportedFile(path) && InputFileType != -1) {
                file->Open(path);
                if (gone()) {
                    InputFileType = -1;
                    return;
                }
                ProgressBar1.setValue(0);
                const sources::SourceMeasure measure = sources::MeasureSource(*file);
                SourceDuration = measure.duration;
                SourceFrameRate = measure.frameRate;
                return;
            }
        }
    } catch (...) {
        // Whatever failed, the user hears the same: the file cannot be taken.
    }
    InputFileType = -1;
    if (gone()) return;
    platform.messageBox(
        lang::GetLangMessage("1001",
                             "Specified file is not a video file or format is not supported !",
                             program_.LanguagePath(), program_.language),
        program_.appTitle, ui::MsgButtons::Ok, ui::MsgIcon::None);
}

}  // namespace fw::app
