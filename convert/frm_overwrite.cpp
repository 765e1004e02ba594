#include "convert/frm_overwrite.h"

#include <algorithm>
#include <utility>

namespace fw::convert {

namespace {

constexpr const char* kRenameQuestion = "You did not renamed all files,overwrite the unnamed?";
constexpr const char* kUnusableName =
    "This name cannot be used: a new name must not be empty, contain \\ or /, or be . or ..";

}  // namespace

FrmOverWrite::FrmOverWrite(ui::Platform& platform, OverwriteOutcome& outcome, Hooks hooks,
                           char separator)
    : ui::Form("frmOverWrite", "Confirm Overwriting?!"),
      platform_(platform),
      outcome_(outcome),
      hooks_(std::move(hooks)),
      separator_(separator) {
    ListOver.setVisible(false);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    ListView1.onItemEdited = [this](int index, const std::string& text) {
        return ListView1_AfterLabelEdit(index, text);
    };
}

void FrmOverWrite::Clear(ui::Control& plannedList) {
    plannedList_ = &plannedList;
    ListView1.clear();
    ListOver.clear();
    plannedIndexes_.clear();
}

void FrmOverWrite::AddOutput(const std::string& fullPath, int plannedIndex,
                             const std::string& source) {
    ListView1.addItem(common::FileName(fullPath, separator_));
    if (!source.empty()) {
        ListView1.setItemState(ListView1.itemCount() - 1, ui::ItemState::None, source);
    }
    ListOver.addItem(fullPath);
    plannedIndexes_.push_back(plannedIndex);
}

bool FrmOverWrite::IsUsableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

bool FrmOverWrite::Form_Load() {
    // A window loaded afresh (after its close box) shows the file prompt until told otherwise.
    Label1.setText(kFilePrompt);
    return true;
}

void FrmOverWrite::Form_Activate() {
    outcome_.OverwriteAccepted = false;
    outcome_.OverwriteCancelled = false;
    renamedCount_ = 0;
    agreed_.clear();
}

void FrmOverWrite::closeRequested() {
    cmdCancel_Click();
    unload(ui::UnloadMode::CloseBox);
}

void FrmOverWrite::applyLanguage() {
    if (hooks_.applyLanguageFile) hooks_.applyLanguageFile(*this);
}

std::string FrmOverWrite::oldName(int index) const {
    return common::FileName(ListOver.items()[static_cast<size_t>(index)], separator_);
}

void FrmOverWrite::refuseName() {
    const std::string text =
        hooks_.message ? hooks_.message("1010", kUnusableName) : std::string(kUnusableName);
    platform_.messageBox(text, hooks_.appTitle ? hooks_.appTitle() : std::string(),
                         ui::MsgButtons::Ok, ui::MsgIcon::Exclamation);
}

bool FrmOverWrite::ListView1_AfterLabelEdit(int index, const std::string& text) {
    if (index < 0 || index >= ListOver.itemCount()) return false;
    // Giving the old name back is always allowed: it only undoes a rename.
    if (text == oldName(index) || IsUsableName(text)) return true;
    refuseName();
    return false;
}

void FrmOverWrite::Command1_Click() {
    const int count = std::min(ListView1.itemCount(), ListOver.itemCount());
    std::vector<bool> renamed(static_cast<size_t>(count));
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& text = ListView1.items()[static_cast<size_t>(i)];
        renamed[static_cast<size_t>(i)] = text != oldName(i);
        if (!renamed[static_cast<size_t>(i)]) {
            ++kept;
        } else if (!IsUsableName(text)) {
            // Only edits the list refused can get here (a name set by the program); the user is
            // told before anything is asked or written.
            refuseName();
            return;
        }
    }
    if (kept > 0) {
        const std::string question =
            hooks_.message ? hooks_.message("1009", kRenameQuestion) : std::string(kRenameQuestion);
        const ui::MsgResult answer =
            platform_.messageBox(question, hooks_.appTitle ? hooks_.appTitle() : std::string(),
                                 ui::MsgButtons::YesNo, ui::MsgIcon::Question, ui::MsgResult::No);
        if (answer != ui::MsgResult::Yes) return;
        outcome_.OverwriteAccepted = true;
    }

    // Each listed output takes its own new name: two sources planned into one output get one
    // name each. An entry of the planned list that no item stands for takes the new name of the
    // item whose old path it equals. Every new path comes from the list as it was, so one rename
    // never feeds the next.
    renamedCount_ = 0;
    agreed_.clear();
    if (plannedList_ != nullptr) {
        const std::vector<std::string> before = plannedList_->items();
        std::vector<const std::string*> newPath(before.size(), nullptr);
        std::vector<bool> listed(before.size(), false);
        std::vector<std::string> paths(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(plannedIndexes_[static_cast<size_t>(i)]);
            if (at < before.size()) listed[at] = true;
        }
        for (int i = 0; i < count; ++i) {
            const std::string& oldPath = ListOver.items()[static_cast<size_t>(i)];
            const auto at = static_cast<size_t>(plannedIndexes_[static_cast<size_t>(i)]);
            if (!renamed[static_cast<size_t>(i)]) {
                agreed_.emplace_back(static_cast<int>(at), oldPath);
                continue;
            }
            ++renamedCount_;
            paths[static_cast<size_t>(i)] =
                common::JoinWithSeparator(common::ParentFolder(oldPath, separator_),
                                          ListView1.items()[static_cast<size_t>(i)], separator_);
            if (at < before.size()) newPath[at] = &paths[static_cast<size_t>(i)];
            for (size_t j = 0; j < before.size(); ++j) {
                if (!listed[j] && newPath[j] == nullptr && before[j] == oldPath) {
                    newPath[j] = &paths[static_cast<size_t>(i)];
                }
            }
        }
        for (size_t j = 0; j < before.size(); ++j) {
            if (newPath[j] != nullptr) plannedList_->setItemText(static_cast<int>(j), *newPath[j]);
        }
    }
    platform_.hide(*this);
}

void FrmOverWrite::Command2_Click() {
    outcome_.OverwriteAccepted = true;
    platform_.hide(*this);
}

void FrmOverWrite::cmdCancel_Click() {
    outcome_.OverwriteCancelled = true;
    platform_.hide(*this);
}

}  // namespace fw::convert
