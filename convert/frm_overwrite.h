#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/path.h"
#include "ui/form.h"
#include "ui/platform.h"

namespace fw::convert {

// The outcome of the existing-output dialog, program-wide: set by the dialog, read by the output
// planning after it closes. Neither set means that the user gave new names.
struct OverwriteOutcome {
    bool OverwriteAccepted = false;
    bool OverwriteCancelled = false;
};

// The dialog that lists planned outputs that already exist (or would overwrite a source or
// another output of the same batch) and lets the user rename them in place, overwrite them or
// cancel the batch. It never touches the disk: it edits the caller's list of planned outputs
// (ListOut or ListOut2 of the main window) and sets the outcome.
class FrmOverWrite : public ui::Form {
    using K = ui::ControlKind;

  public:
    static constexpr const char* kFilePrompt =
        "The follwoing file(s) are already exist, Rename or Overwrite?!";
    static constexpr const char* kFolderPrompt =
        "The follwoing folder(s) are already exist, Rename or Overwrite?!";

    struct Hooks {
        std::function<void(ui::Form&)> applyLanguageFile;
        // [MessageBox] text of the chosen language file, or the default.
        std::function<std::string(const std::string& key, const std::string& defaultText)> message;
        std::function<std::string()> appTitle;  // the title of the message boxes
    };

    FrmOverWrite(ui::Platform& platform, OverwriteOutcome& outcome, Hooks hooks,
                 char separator = common::kNativeSeparator);

    ui::Control& Label1 = add("Label1", K::SkinLabel, kFilePrompt);
    ui::Control& ListView1 = add("ListView1", K::ListView);
    ui::Control& ListOver = add("ListOver", K::Invisible);
    ui::Control& Command1 = add("Command1", K::Button, "&Ok", "1002");
    ui::Control& Command2 = add("Command2", K::Button, "&Overwrite", "1003");
    ui::Control& cmdCancel = add("cmdCancel", K::Button, "&Cancel", "1001");

    // ---- filling, by the output planning ----
    // Empties the list and names the planned-output list that new names are written back to.
    void Clear(ui::Control& plannedList);
    // Lists the planned output `fullPath`, entry `plannedIndex` of the planned-output list: an
    // item with the name part of the path, and the path in ListOver at the same position. The
    // item's tip names `source`, so that two outputs of one name can be told apart.
    void AddOutput(const std::string& fullPath, int plannedIndex, const std::string& source = {});

    // ---- what the last Ok left for the repeated check ----
    // How many items were given new names and written back.
    int renamedCount() const { return renamedCount_; }
    // For each item kept with its old name after the user agreed to overwrite: the entry of the
    // planned-output list and its path.
    const std::vector<std::pair<int, std::string>>& agreedOutputs() const { return agreed_; }

    // A name the user may give an output: not empty, no separator of any system, not "." or
    // "..", so that it stays one entry in the output's own folder.
    static bool IsUsableName(const std::string& name);

    // The skin set-up that the load runs first; false when the window must not load (its skin
    // file is missing). None: the window loads plain.
    std::function<bool(ui::Form&)> setUpSkin;

    bool Form_Load() override;
    void Form_Activate() override;
    // The close box cancels, then the window unloads; its next use loads it afresh.
    void closeRequested() override;
    void applyLanguage() override;

    void Command1_Click();
    void Command2_Click();
    void cmdCancel_Click();
    // The user ended editing the name of item `index` with `text`; false refuses it: the item
    // keeps its name and the edit stays open.
    bool ListView1_AfterLabelEdit(int index, const std::string& text);

  private:
    // The name part of ListOver entry `index`.
    std::string oldName(int index) const;
    void refuseName();

    ui::Platform& platform_;
    OverwriteOutcome& outcome_;
    Hooks hooks_;
    ui::Control* plannedList_ = nullptr;
    char separator_;
    std::vector<int> plannedIndexes_;  // parallel to ListOver
    int renamedCount_ = 0;
    std::vector<std::pair<int, std::string>> agreed_;
};

}  // namespace fw::convert
