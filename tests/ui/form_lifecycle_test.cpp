/*
 * Tests the order of a form's lifecycle hooks when it is shown modally through the scripted
 * platform. A Dialog subclass logs load, activate, query-unload with its mode and unload. The
 * platform's modal action logs whether the form is visible while it is shown. The expected logs
 * show the modes as CloseBox 0, Code 1 and ProgramEnding 3. A last test checks that after
 * endProgram the platform shows nothing, runs no scripted events and returns each dialog's
 * default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scripted_platform.h"
#include "ui/form.h"

namespace fw::ui {
namespace {

// A dialog that logs its lifecycle and can be told to fail its load, to close itself when it is
// activated (as a dialog whose skin file is missing does) or to refuse every unload (as a dialog
// that only hides does).
class Dialog : public Form {
  public:
    Dialog() : Form("frmDialog", "Dialog") {}

    bool loads = true;
    bool closesOnActivate = false;
    bool refuses = false;
    std::vector<std::string> log;

    // Returning false reports a failed load, so the form is not shown and stays unloaded.
    bool Form_Load() override {
        log.push_back("load");
        return loads;
    }
    void Form_Activate() override {
        log.push_back("activate");
        // Unloading from activation is logged as "query 1" and must keep the modal action from
        // running.
        if (closesOnActivate) unload(UnloadMode::Code);
    }
    bool Form_QueryUnload(UnloadMode mode) override {
        log.push_back("query " + std::to_string(static_cast<int>(mode)));
        // A refusing dialog hides itself, which the modal action reports as "hidden".
        if (refuses) setVisible(false);
        return !refuses;
    }
    void Form_Unload() override { log.push_back("unload"); }
};

class FormLifecycle : public ::testing::Test {
  protected:
    FormLifecycle() {
        // Runs while the dialog is shown modally; "shown hidden" would mean it was shown without
        // being visible.
        platform.modalActions["frmDialog"] = [this](Form& form) {
            log().push_back(form.visible() ? "shown" : "shown hidden");
        };
    }
    std::vector<std::string>& log() { return dialog.log; }

    test::ScriptedPlatform platform;
    Dialog dialog;
};

TEST_F(FormLifecycle, EveryShowingActivatesTheFormAndTheFirstLoadsIt) {
    platform.showModal(dialog, nullptr);
    // The second showing activates again but does not load again, since the form stays loaded
    // between showings.
    platform.showModal(dialog, nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"load", "activate", "shown", "activate", "shown"}));
    EXPECT_TRUE(dialog.loaded());
    // Once the modal showing returns, the form is hidden but still loaded.
    EXPECT_FALSE(dialog.visible());

    dialog.closeRequested();  // the default close box unloads
    EXPECT_FALSE(dialog.loaded());
    dialog.closeRequested();  // nothing left to unload
    EXPECT_EQ(log().back(), "unload");
    EXPECT_EQ(std::count(log().begin(), log().end(), "unload"), 1);
}

TEST_F(FormLifecycle, AFormThatCannotLoadOrClosesOnActivationIsNotShown) {
    dialog.loads = false;
    platform.showModal(dialog, nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"load"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(dialog.load());  // the next use tries again, and the caller sees the failure

    log().clear();
    dialog.loads = true;
    dialog.closesOnActivate = true;
    platform.showModal(dialog, nullptr);
    // The close during activation unloads before the modal action, so no "shown" entry appears.
    EXPECT_EQ(log(), (std::vector<std::string>{"load", "activate", "query 1", "unload"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(dialog.visible());
}

TEST_F(FormLifecycle, AFormMayRefuseToUnloadAlsoWhenTheProgramEnds) {
    dialog.refuses = true;
    platform.modalActions["frmDialog"] = [this](Form& form) {
        EXPECT_FALSE(form.unload(UnloadMode::CloseBox));
        log().push_back(form.visible() ? "still shown" : "hidden");
    };
    platform.showModal(dialog, nullptr);
    // Even a program-ending unload can be refused, which leaves the dialog loaded.
    EXPECT_FALSE(dialog.unload(UnloadMode::ProgramEnding));
    EXPECT_EQ(log(),
              (std::vector<std::string>{"load", "activate", "query 0", "hidden", "query 3"}));
    EXPECT_TRUE(dialog.loaded());
}

TEST_F(FormLifecycle, AfterTheEndNothingIsShownNoScriptedEventRunsAndDialogsGiveTheirDefault) {
    bool ran = false;
    platform.doEventsActions[1] = [&] { ran = true; };
    platform.answers.push_back(MsgResult::Yes);
    platform.openAnswers.push_back({"/a.avi"});
    // The scripted action, answer and file name are queued before the end, so the checks below
    // prove they are ignored.
    platform.endProgram();

    platform.showModal(dialog, nullptr);
    platform.doEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(dialog.visible());
    // The queued Yes is not used; the default passed in, No, is returned.
    EXPECT_EQ(platform.messageBox("Convert the whole list?", "T", MsgButtons::YesNo,
                                  MsgIcon::Question, MsgResult::No),
              MsgResult::No);
    EXPECT_TRUE(platform.openFileNames("Open", "All|*.*").empty());
    EXPECT_TRUE(platform.ending());
}

}  // namespace
}  // namespace fw::ui
