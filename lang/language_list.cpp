/*
 * Fills the language picker from the language folder and records the user's later pick.
 * FillLanguageList lists the folder's regular files once, in name order, and then passes over them
 * twice. The first pass gives the picker one flag picture per base name as its image list. The
 * second adds an entry for each language file that has a flag, and it selects the entry named in
 * state.LanguageFile without firing the picker's click handler. Any exception ends the filling and
 * is shown in a message box.
 */
#include "lang/language_list.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/case_fold.h"
#include "lang/bitmap_check.h"

namespace fw::lang {
namespace {

namespace fs = std::filesystem;
using common::EqualsIgnoringCase;

struct FolderFile {
    std::string name;
    std::string path;
};

// Every file of the language folder in name order; none when the folder does not exist.
std::vector<FolderFile> ListFolder(const std::string& folder) {
    std::vector<FolderFile> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        // An error while advancing ends the loop and is thrown just after it, so a partial listing
        // is never returned.
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        files.push_back({it->path().filename().string(), it->path().string()});
    }
    if (ec) throw std::runtime_error("Cannot list the language folder: " + ec.message());
    // Plain byte order: "Zulu.ini" sorts before "english.ini", because upper-case ASCII letters
    // come first.
    std::sort(files.begin(), files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return files;
}

// The file name without its extension when the extension is `extension` (any case), else "".
std::string BaseNameWith(const std::string& fileName, const std::string& extension) {
    // A name no longer than the extension, such as ".bmp" itself, has no base name and yields "",
    // just as a wrong extension does.
    if (fileName.size() <= extension.size()) return {};
    const std::size_t cut = fileName.size() - extension.size();
    if (!EqualsIgnoringCase(fileName.substr(cut), extension)) return {};
    return fileName.substr(0, cut);
}

// Selects entry `index` (-1: none) as the program's own doing, not as a pick by the user: the
// picker's change handler would otherwise switch the language in the middle of the start-up.
void SelectQuietly(ui::Control& imageCombo, int index) {
    // The handler is restored on both paths, including when setListIndex throws, so the picker
    // keeps it.
    auto handler = std::move(imageCombo.onClick);
    imageCombo.onClick = nullptr;
    try {
        imageCombo.setListIndex(index);
    } catch (...) {
        imageCombo.onClick = std::move(handler);
        throw;
    }
    imageCombo.onClick = std::move(handler);
}

}  // namespace

void FillLanguageList(ui::Control& imageCombo, ui::Control& frame6, LanguageState& state,
                      ui::Platform& platform, const std::string& programFolder,
                      const std::string& appTitle) {
    try {
        const std::vector<FolderFile> files = ListFolder(LanguageFolderPath(programFolder));

        // Flags, keyed by base name; a second flag of the same base name adds nothing.
        std::vector<std::string> flagKeys;
        std::vector<std::string> flagFiles;
        for (const auto& file : files) {
            const std::string base = BaseNameWith(file.name, ".bmp");
            if (base.empty()) continue;
            // Every flag is checked, including a later one whose base name is already taken, and
            // the first bad one aborts the whole list.
            if (const std::string problem = BitmapProblem(file.path); !problem.empty()) {
                throw std::runtime_error(problem + " (" + file.name + ")");
            }
            // Base names are compared with their case: "English.bmp" and "English.BMP" share a key
            // and the second is skipped, while "english.bmp" gets its own.
            if (std::find(flagKeys.begin(), flagKeys.end(), base) != flagKeys.end()) continue;
            flagKeys.push_back(base);
            flagFiles.push_back(file.path);
        }
        if (!flagFiles.empty()) imageCombo.setImages(flagFiles);

        for (const auto& file : files) {
            const std::string base = BaseNameWith(file.name, ".ini");
            if (base.empty()) continue;
            int added = -1;
            for (std::size_t j = 0; j < flagKeys.size(); ++j) {
                if (flagKeys[j] == base) {
                    // The image number is the flag's position plus one, so the flag at position 0
                    // is image 1.
                    imageCombo.addItem(base, static_cast<int>(j) + 1);
                    added = imageCombo.itemCount() - 1;
                }
            }
            // A matching file without a flag selects index -1, which is nothing, but it still
            // counts as loaded.
            if (EqualsIgnoringCase(base + ".ini", state.LanguageFile)) {
                SelectQuietly(imageCombo, added);
                state.LanguageLoaded = true;
            }
        }

        if (state.LanguageLoaded) return;
        frame6.setVisible(false);
        state.LanguageFile = "English.ini";
    } catch (const std::exception& error) {
        const std::string path = LanguageFilePath(programFolder, state.LanguageFile);
        platform.messageBox(
            GetLangMessage("1004", "Error in Language Files: ", path, state) + error.what(),
            appTitle, ui::MsgButtons::Ok, ui::MsgIcon::None);
    }
}

bool PickLanguage(const ui::Control& imageCombo, LanguageState& state) {
    const std::string picked = imageCombo.text();
    if (picked.empty()) return false;
    state.LanguageFile = picked + ".ini";
    return true;
}

}  // namespace fw::lang
