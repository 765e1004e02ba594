/*
 * Tests for the overwrite confirmation dialog, which lists the outputs that would overwrite files
 * and lets each one be renamed. The fixture fills a hidden planned-output list, lists some of its
 * entries in the dialog together with their indexes, and then edits item names through the list's
 * editor. Each test then presses Ok, Overwrite, Cancel or the close box. It checks how the planned
 * list was rewritten, the accept and cancel flags in the shared outcome, and the messages the
 * scripted platform was asked to show.
 */
#include "convert/frm_overwrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_platform.h"

namespace fw::convert {
namespace {

using Items = std::vector<std::string>;

// The dialog filled as the output planning fills it, over a planned-output list of its own.
class OverwriteDialog : public ::testing::Test {
  protected:
    // Entries 0 and 3 hold the same path, so tests can check how an equal entry that the dialog
    // does not list follows a rename.
    void SetUp() override {
        for (const char* path : {"/o/a.avi", "/o/b.avi", "/o/c.avi", "/o/a.avi"}) {
            planned.addItem(path);
        }
    }
    // Lists the planned entries `indexes` and shows the dialog (load and activation).
    void Show(std::initializer_list<int> indexes) {
        // Clear is given the planned list, and that list is the one Ok later rewrites, so each
        // test inspects `planned` for the result.
        dialog.Clear(planned);
        // Each item carries the index of the planned entry it stands for; the tests that fill
        // items without an index show that this changes which entries take a new name.
        for (int i : indexes) dialog.AddOutput(planned.items()[static_cast<size_t>(i)], i);
        ASSERT_TRUE(dialog.show());
    }
    void Rename(int item, const std::string& name) {
        // editItem returns false when the dialog refuses the name, so a refused rename fails the
        // test at once.
        ASSERT_TRUE(dialog.ListView1.editItem(item, name)) << name;
    }
    bool hiddenByOk() {
        // A successful Ok is recognised by the dialog's hide being the last call the platform
        // recorded.
        return !platform.calls.empty() && platform.calls.back() == "hide frmOverWrite";
    }

    test::ScriptedPlatform platform;
    OverwriteOutcome outcome;
    // The second hook returns its text argument unchanged, so messages appear exactly as written
    // in the expectations. The third hook supplies the message title, and '/' is the separator
    // placed between the folder and a new name.
    FrmOverWrite dialog{
        platform, outcome,
        FrmOverWrite::Hooks{{},
                            [](const std::string&, const std::string& text) { return text; },
                            [] { return std::string("KVL Framewright&Decompiler"); }},
        '/'};
    // Stays invisible; it only holds the planned output paths that the dialog reads and rewrites.
    ui::Control planned{"ListOut", ui::ControlKind::Invisible};
};

TEST_F(OverwriteDialog, ListsNamesWithTheirPathsBehind) {
    // Entries 0 and 2 are listed, so the expected names and paths below come from those two
    // entries only.
    Show({0, 2});
    EXPECT_EQ(dialog.caption(), "Confirm Overwriting?!");
    EXPECT_EQ(dialog.ListView1.items(), (Items{"a.avi", "c.avi"}));
    EXPECT_EQ(dialog.ListOver.items(), (Items{"/o/a.avi", "/o/c.avi"}));
    EXPECT_FALSE(dialog.ListOver.visible());
    EXPECT_EQ(dialog.Label1.text(), FrmOverWrite::kFilePrompt);
}

TEST_F(OverwriteDialog, EveryNameNewAsksNothingAndWritesEachBack) {
    Show({1, 2});
    Rename(0, "b2.avi");
    // The comparison is case-sensitive, so "C.avi" differs from "c.avi"; with every item renamed,
    // Ok asks nothing.
    Rename(1, "C.avi");  // only the case changed: a new name too
    dialog.Command1.click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(hiddenByOk());
    EXPECT_FALSE(outcome.OverwriteAccepted);
    EXPECT_FALSE(outcome.OverwriteCancelled);
    EXPECT_EQ(planned.items(), (Items{"/o/a.avi", "/o/b2.avi", "/o/C.avi", "/o/a.avi"}));
    EXPECT_EQ(dialog.renamedCount(), 2);
}

TEST_F(OverwriteDialog, NoNameNewAsksAndNoKeepsTheDialogOpen) {
    Show({1, 2});
    Rename(1, "d.avi");
    // An item given back its original name counts as not renamed, so Ok still asks.
    Rename(1, "c.avi");  // given back its old name: kept
    platform.answers = {ui::MsgResult::No};
    dialog.Command1.click();
    ASSERT_EQ(platform.messages.size(), 1u);
    const auto& asked = platform.messages[0];
    EXPECT_EQ(asked.text, "You did not renamed all files,overwrite the unnamed?");
    EXPECT_EQ(asked.title, "KVL Framewright&Decompiler");
    EXPECT_EQ(asked.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, ui::MsgIcon::Question);
    EXPECT_EQ(asked.defaultButton, ui::MsgResult::No);
    EXPECT_TRUE(dialog.visible());
    EXPECT_FALSE(outcome.OverwriteAccepted || outcome.OverwriteCancelled);

    platform.answers = {ui::MsgResult::Yes};
    dialog.Command1.click();
    EXPECT_TRUE(outcome.OverwriteAccepted);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(planned.items(), (Items{"/o/a.avi", "/o/b.avi", "/o/c.avi", "/o/a.avi"}));
    EXPECT_EQ(dialog.renamedCount(), 0);
}

TEST_F(OverwriteDialog, SomeRenamedAndYesWritesThoseAndNamesTheAgreedOnes) {
    Show({1, 2});
    Rename(0, "x.avi");
    platform.answers = {ui::MsgResult::Yes};
    dialog.Command1.click();
    EXPECT_TRUE(outcome.OverwriteAccepted);
    EXPECT_EQ(planned.items(), (Items{"/o/a.avi", "/o/x.avi", "/o/c.avi", "/o/a.avi"}));
    EXPECT_EQ(dialog.renamedCount(), 1);
    // The item left unrenamed is reported as agreed, paired with its planned index 2 and its full
    // path.
    EXPECT_EQ(dialog.agreedOutputs(), (std::vector<std::pair<int, std::string>>{{2, "/o/c.avi"}}));
}

TEST_F(OverwriteDialog, AnEqualEntryNoItemStandsForTakesTheNewName) {
    Show({0});  // entry 3 has the same path but is not in this batch
    Rename(0, "a2.avi");
    dialog.Command1.click();
    EXPECT_EQ(planned.items(), (Items{"/o/a2.avi", "/o/b.avi", "/o/c.avi", "/o/a2.avi"}));
}

// Items added straight to the lists carry no entry index, so Ok renames every planned entry equal
// to the old path, here entries 0 and 3.
TEST_F(OverwriteDialog, ItemsFilledWithoutTheirEntriesRenameEveryEqualEntry) {
    dialog.Clear(planned);
    dialog.ListView1.addItem("a.avi");
    dialog.ListOver.addItem("/o/a.avi");
    ASSERT_TRUE(dialog.show());
    Rename(0, "a2.avi");
    dialog.Command1.click();
    EXPECT_EQ(planned.items(), (Items{"/o/a2.avi", "/o/b.avi", "/o/c.avi", "/o/a2.avi"}));
    EXPECT_EQ(dialog.renamedCount(), 1);
}

// Entries 0 and 3 share a path, but each item knows its own entry, so each takes a different name.
TEST_F(OverwriteDialog, TwoItemsOfOnePathTakeOneNameEach) {
    Show({0, 3});  // two sources planned into /o/a.avi
    Rename(0, "a-first.avi");
    Rename(1, "a-second.avi");
    dialog.Command1.click();
    EXPECT_EQ(planned.items(),
              (Items{"/o/a-first.avi", "/o/b.avi", "/o/c.avi", "/o/a-second.avi"}));
}

// Renames are matched against the original paths, so item 1 (b.avi to c2.avi) does not carry along
// entry 0, whose new name is b.avi.
TEST_F(OverwriteDialog, RenamesDoNotChainIntoEachOther) {
    Show({0, 1});
    Rename(0, "b.avi");
    Rename(1, "c2.avi");
    dialog.Command1.click();
    // Entry 3 is /o/a.avi not listed: it follows item 0 to b.avi and goes no further.
    EXPECT_EQ(planned.items(), (Items{"/o/b.avi", "/o/c2.avi", "/o/c.avi", "/o/b.avi"}));
}

// Overwrite accepts without writing the rename back to entry 0.
TEST_F(OverwriteDialog, OverwriteDropsTheEditsAndCancelSaysCancelled) {
    Show({0, 1});
    Rename(0, "x.avi");
    dialog.Command2.click();
    EXPECT_TRUE(outcome.OverwriteAccepted);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(planned.items()[0], "/o/a.avi");

    Show({0, 1});
    EXPECT_FALSE(outcome.OverwriteAccepted);  // each showing starts with neither flag
    // Cancel hides the dialog and keeps it loaded; only the close box unloads it.
    dialog.cmdCancel.click();
    EXPECT_TRUE(outcome.OverwriteCancelled);
    EXPECT_FALSE(outcome.OverwriteAccepted);
    EXPECT_TRUE(dialog.loaded());
}

// The close box both cancels and unloads, so the next Show reloads the dialog and restores the
// file prompt that was replaced before closing.
TEST_F(OverwriteDialog, CloseBoxCancelsAndTheNextUseLoadsItAfresh) {
    Show({0});
    dialog.Label1.setText(FrmOverWrite::kFolderPrompt);
    dialog.closeRequested();
    EXPECT_TRUE(outcome.OverwriteCancelled);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(dialog.visible());
    Show({0});
    EXPECT_FALSE(outcome.OverwriteCancelled);
    EXPECT_EQ(dialog.Label1.text(), FrmOverWrite::kFilePrompt);
}

TEST_F(OverwriteDialog, UnusableNamesAreRefusedWithAMessageAndNothingWritten) {
    Show({0, 1});
    // Covers the empty name, a single dot, two dots, either slash, and a lone slash; each is
    // refused with one exclamation message and the item text is left unchanged.
    for (const char* name : {"", ".", "..", "sub/b.avi", "..\\b.avi", "/"}) {
        platform.messages.clear();
        EXPECT_FALSE(dialog.ListView1.editItem(0, name)) << name;
        EXPECT_EQ(dialog.ListView1.items()[0], "a.avi") << name;
        ASSERT_EQ(platform.messages.size(), 1u) << name;
        EXPECT_EQ(platform.messages[0].text,
                  "This name cannot be used: a new name must not be empty, contain \\ or /, or "
                  "be . or ..");
        EXPECT_EQ(platform.messages[0].icon, ui::MsgIcon::Exclamation);
    }
    EXPECT_TRUE(dialog.ListView1.editItem(0, "a..avi"));  // dots inside a name are fine
    EXPECT_TRUE(dialog.ListView1.editItem(0, "a.avi"));

    // A name that reached the list without the editor is refused by Ok before anything else.
    platform.messages.clear();
    // setItemText bypasses the editor's check, so only Ok's own check can refuse this name; the
    // planned entry stays unchanged.
    dialog.ListView1.setItemText(1, "../b.avi");
    dialog.Command1.click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_TRUE(dialog.visible());
    EXPECT_EQ(planned.items()[1], "/o/b.avi");
    EXPECT_FALSE(outcome.OverwriteAccepted);
}

// Spaces and runs of dots are allowed; a trailing slash is refused like any other slash.
TEST(OverwriteDialogNames, UsableNames) {
    struct Case {
        const char* name;
        bool usable;
    } cases[] = {{"clip.avi", true}, {" ", true},  {"...", true},       {"a.b.avi", true},
                 {"", false},        {".", false}, {"..", false},       {"a/b", false},
                 {"a\\b", false},    {"/", false}, {"clip.avi/", false}};
    for (const Case& c : cases) EXPECT_EQ(FrmOverWrite::IsUsableName(c.name), c.usable) << c.name;
}

}  // namespace
}  // namespace fw::convert
