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
    if (setUpSkin && !setUpSkin(*this)) return false;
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
    // first item whose old path it equals. Every new path comes from the list as it was, so one
    // rename never feeds the next. Items filled without their entries (a caller that filled
    // ListView1 and ListOver itself) stand for none, and their paths go to every equal entry.
    const bool entriesKnown = plannedIndexes_.size() == static_cast<size_t>(ListOver.itemCount());
    const auto entryOf = [&](int item) {
        return entriesKnown ? plannedIndexes_[static_cast<size_t>(item)] : -1;
    };
    const auto oldPath = [&](int item) -> const std::string& {
        return ListOver.items()[static_cast<size_t>(item)];
    };
    renamedCount_ = 0;
    agreed_.clear();
    std::vector<std::string> newPaths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!renamed[static_cast<size_t>(i)]) {
            agreed_.emplace_back(entryOf(i), oldPath(i));
            continue;
        }
        ++renamedCount_;
        newPaths[static_cast<size_t>(i)] =
            common::JoinWithSeparator(common::ParentFolder(oldPath(i), separator_),
                                      ListView1.items()[static_cast<size_t>(i)], separator_);
    }
    if (plannedList_ != nullptr) {
        const std::vector<std::string> before = plannedList_->items();
        const auto inList = [&](int entry) {
            return entry >= 0 && static_cast<size_t>(entry) < before.size();
        };
        std::vector<bool> listed(before.size(), false);
        std::vector<int> takesFrom(before.size(), -1);  // the item whose new path entry j takes
        for (int i = 0; i < count; ++i) {
            if (!inList(entryOf(i))) continue;
            listed[static_cast<size_t>(entryOf(i))] = true;
            if (renamed[static_cast<size_t>(i)]) takesFrom[static_cast<size_t>(entryOf(i))] = i;
        }
        for (int i = 0; i < count; ++i) {
            if (!renamed[static_cast<size_t>(i)]) continue;
            for (size_t j = 0; j < before.size(); ++j) {
                if (!listed[j] && takesFrom[j] < 0 && before[j] == oldPath(i)) takesFrom[j] = i;
            }
        }
        for (size_t j = 0; j < before.size(); ++j) {
            if (takesFrom[j] >= 0) {
                plannedList_->setItemText(static_cast<int>(j),
                                          newPaths[static_cast<size_t>(takesFrom[j])]);
            }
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
