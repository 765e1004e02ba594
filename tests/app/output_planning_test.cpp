/*
 * Tests how the main window plans output paths and settles clashes with existing files and
 * folders. FillListOut and FillListOut2 turn each source into an output file or a frame-folder
 * path. FillTempSources and FillListTemp build the extraction batch. CheckFiles and CheckFolders
 * show the existing-output dialog until the clashes are settled. The fixture's modal action
 * records, for each showing, the listed names, their tips, the accepted and cancelled flags, and
 * the prompt. It then runs the matching entry of rounds. A showing with no entry does nothing, so
 * the dialog is hidden with no answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

// The main window started on the scripted platform, with a folder of its own for sources and
// outputs; a dialog round is scripted as one action per showing of the existing-output dialog.
class OutputPlanning : public ProgramTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("fw_plan_") + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        Start();
        // Registered after Start and captures the fixture, so every showing during a check goes
        // through this recorder.
        platform.modalActions["frmOverWrite"] = [this](ui::Form&) {
            auto& dialog = program->frmOverWriteModel();
            seen.push_back(dialog.ListView1.items());
            tips.emplace_back();
            for (int i = 0; i < dialog.ListView1.itemCount(); ++i) {
                tips.back().push_back(dialog.ListView1.itemTip(i));
            }
            // Records whether an accept or cancel flag was already set when the dialog appeared.
            // One test sets OverwriteAccepted in advance and expects false here.
            flagsAtShow.push_back(program->overwrite.OverwriteAccepted ||
                                  program->overwrite.OverwriteCancelled);
            prompts.push_back(dialog.Label1.text());
            // The zero-based number of this showing: on the second showing seen holds 2 entries,
            // so round is 1 and rounds[1] runs.
            const size_t round = seen.size() - 1;
            if (round < rounds.size()) rounds[round](dialog);
        };
    }
    void TearDown() override {
        // The program is destroyed before its folder is removed. The error_code form of remove_all
        // keeps a failed removal from throwing during teardown.
        program.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string at(const std::string& relative) { return (root / relative).string(); }
    std::string touch(const std::string& relative) {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        return file.string();
    }
    // Sources in the list; those in `selected` are selected.
    void Sources(const Items& paths, std::initializer_list<int> selected = {}) {
        for (const auto& p : paths) main().lstFiles.addItem(p);
        for (int i : selected) main().lstFiles.setSelected(i, true);
    }
    void OutputsTo(const std::string& folder) {
        main().optPath.setChecked(true);
        main().txtOutPath.setText(folder);
    }
    bool CheckFiles() {
        // ListOut is filled first because CheckFiles reads the planned outputs from it. The flag
        // passed says whether any source is selected.
        main().FillListOut();
        bool sel = main().lstFiles.selectedCount() > 0;
        return main().CheckFiles(sel);
    }
    static void Rename(convert::FrmOverWrite& dialog, int item, const std::string& name) {
        // A failed ASSERT in a helper returns only from the helper, so the dialog click that
        // follows still runs; the failure is still reported.
        ASSERT_TRUE(dialog.ListView1.editItem(item, name)) << name;
    }

    fs::path root;
    std::vector<std::function<void(convert::FrmOverWrite&)>> rounds;
    std::vector<Items> seen;  // the names listed at each showing
    std::vector<Items> tips;  // and their tips
    std::vector<bool> flagsAtShow;
    std::vector<std::string> prompts;
};

TEST_F(OutputPlanning, ListOutFollowsTargetAndFolderForEverySource) {
    auto& m = main();
    // Only movie.mpeg is selected, but ListOut must list an output for every source.
    Sources({"/v/clip.avi", "/v/movie.mpeg"}, {1});
    struct Case {
        ui::Control* target;
        bool sameFolder;
        Items outputs;
    } cases[] = {
        {&m.optToWMV, true, {"/v/clip_NEW.wmv", "/v/movie._NEW.wmv"}},
        {&m.optToRealMedia, true, {"/v/clip_NEW.rmvb", "/v/movie._NEW.rmvb"}},
        {&m.optToMpeg, false, {"/out/clip.mpg", "/out/movie..mpg"}},
        {&m.optToAvi, false, {"/out/clip.avi", "/out/movie..avi"}},
    };
    m.txtOutPath.setText("/out");
    for (const Case& c : cases) {
        c.target->setChecked(true);
        (c.sameFolder ? m.optSameFolder : m.optPath).setChecked(true);
        m.FillListOut();
        EXPECT_EQ(m.ListOut.items(), c.outputs) << c.target->name();
    }
    // A separator is added even when the folder already ends in one, so "/" gives "//clip.avi".
    m.txtOutPath.setText("/");
    m.FillListOut();
    EXPECT_EQ(m.ListOut.items(), (Items{"//clip.avi", "//movie..avi"}));
}

TEST_F(OutputPlanning, FrameFoldersAndTheExtractionBatch) {
    auto& m = main();
    Sources({"/v/a.avi", "/w/b.mpg", "/x/c.wmv"}, {0, 2});
    OutputsTo("/frames/");
    // FillListOut2 lists a frame folder for every source, selected or not: the output folder plus
    // the source name plus an underscore.
    m.FillListOut2();
    EXPECT_EQ(m.ListOut2.items(), (Items{"/frames/a.avi_", "/frames/b.mpg_", "/frames/c.wmv_"}));
    m.optSameFolder.setChecked(true);
    m.FillListOut2();
    EXPECT_EQ(m.ListOut2.items(), (Items{"/v/a.avi_", "/w/b.mpg_", "/x/c.wmv_"}));

    // Without ConvertWholeList only the selected sources (0 and 2) go into lstTemp. With it set,
    // all of them do.
    m.FillTempSources();
    EXPECT_EQ(m.lstTemp.items(), (Items{"/v/a.avi", "/x/c.wmv"}));
    m.lstTemp.clear();
    m.ConvertWholeList = true;
    m.FillTempSources();
    EXPECT_EQ(m.lstTemp.items(), (Items{"/v/a.avi", "/w/b.mpg", "/x/c.wmv"}));
    m.lstTemp.removeItem(1);
    m.listOutTemp.addItem("left over");
    // listOutTemp is rebuilt from lstTemp, so "left over" is dropped and removed b.mpg gets no
    // folder.
    m.FillListTemp();
    EXPECT_EQ(m.listOutTemp.items(), (Items{"/v/a.avi_", "/x/c.wmv_"}));
}

TEST_F(OutputPlanning, NoExistingOutputShowsNoDialog) {
    Sources({at("v/a.avi"), at("v/b.avi")}, {0, 1});
    OutputsTo(at("out"));
    EXPECT_TRUE(CheckFiles());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "showModal frmOverWrite"),
              0);
}

TEST_F(OutputPlanning, OnlySelectedExistingOutputsAreListedAndCancelEndsTheBatch) {
    Sources({at("v/a.avi"), at("v/b.avi"), at("v/c.avi")}, {0, 2});
    OutputsTo(at("out"));
    for (const char* name : {"out/a.avi", "out/b.avi", "out/c.avi"}) touch(name);
    // This stale flag must not carry over: flagsAtShow[0] below must read false, so the flags are
    // cleared before the dialog shows.
    program->overwrite.OverwriteAccepted = true;  // left from an earlier check
    rounds = {[](convert::FrmOverWrite& d) { d.cmdCancel.click(); }};
    EXPECT_FALSE(CheckFiles());
    ASSERT_EQ(seen.size(), 1u);
    // b.avi also exists but is not selected, so only a.avi and c.avi are listed by name, while
    // ListOver keeps their full paths.
    EXPECT_EQ(seen[0], (Items{"a.avi", "c.avi"}));
    EXPECT_EQ(program->frmOverWriteModel().ListOver.items(),
              (Items{at("out/a.avi"), at("out/c.avi")}));
    // The prompt is matched character for character against the window's text.
    EXPECT_EQ(prompts[0], "The follwoing file(s) are already exist, Rename or Overwrite?!");
    EXPECT_FALSE(flagsAtShow[0]);
}

TEST_F(OutputPlanning, AFolderTypedWithItsSeparatorFindsTheSameFiles) {
    Sources({at("v/a.avi"), at("v/a.mpg")});
    main().ConvertWholeList = true;
    // With the trailing separator both sources plan the same path "out//a.avi"; touching out/a.avi
    // is enough to list both of them.
    OutputsTo(at("out") + "/");
    touch("out/a.avi");
    // Command2 accepts the listed names as they are, so the check succeeds.
    rounds = {[](convert::FrmOverWrite& d) { d.Command2.click(); }};
    EXPECT_TRUE(CheckFiles());
    EXPECT_EQ(seen, (std::vector<Items>{{"a.avi", "a.avi"}}));
    EXPECT_EQ(main().ListOut.items(), (Items{at("out") + "//a.avi", at("out") + "//a.avi"}));
}

TEST_F(OutputPlanning, ANewNameThatExistsIsShownAgain) {
    Sources({at("v/a.avi")});
    main().ConvertWholeList = true;
    OutputsTo(at("out"));
    touch("out/a.avi");
    touch("out/taken.avi");
    // Renaming to a name that also exists sends the dialog back, now listing only taken.avi.
    // Cancelling that second showing fails the check.
    rounds = {[](convert::FrmOverWrite& d) {
                  Rename(d, 0, "taken.avi");
                  d.Command1.click();
              },
              [](convert::FrmOverWrite& d) { d.cmdCancel.click(); }};
    EXPECT_FALSE(CheckFiles());
    EXPECT_EQ(seen, (std::vector<Items>{{"a.avi"}, {"taken.avi"}}));

    seen.clear();
    // A free name settles the clash in one showing, and ListOut takes the new path.
    rounds = {[](convert::FrmOverWrite& d) {
        Rename(d, 0, "free.avi");
        d.Command1.click();
    }};
    EXPECT_TRUE(CheckFiles());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(main().ListOut.items(), (Items{at("out/free.avi")}));
}

TEST_F(OutputPlanning, AfterYesTheAgreedOnesStayButANewNameIsCheckedAgain) {
    Sources({at("v/a.avi"), at("v/b.avi")});
    main().ConvertWholeList = true;
    OutputsTo(at("out"));
    for (const char* name : {"out/a.avi", "out/b.avi", "out/taken.avi"}) touch(name);
    // Renaming b to an existing name while keeping a.avi brings a question, answered Yes. The
    // second showing lists only taken.avi, so a.avi stays agreed.
    rounds = {[this](convert::FrmOverWrite& d) {
                  Rename(d, 1, "taken.avi");
                  platform.answers = {ui::MsgResult::Yes};
                  d.Command1.click();
              },
              [](convert::FrmOverWrite& d) {
                  Rename(d, 0, "free.avi");
                  d.Command1.click();
              }};
    EXPECT_TRUE(CheckFiles());
    EXPECT_EQ(seen, (std::vector<Items>{{"a.avi", "b.avi"}, {"taken.avi"}}));
    EXPECT_EQ(main().ListOut.items(), (Items{at("out/a.avi"), at("out/free.avi")}));
}

TEST_F(OutputPlanning, TwoSourcesOfOneNameIntoOneFolderAreListedAndRenamedApart) {
    Sources({at("v1/a.avi"), at("v2/a.avi"), at("v2/b.avi")});
    main().ConvertWholeList = true;
    OutputsTo(at("out"));  // nothing exists there yet
    // Nothing exists yet, but two sources named a.avi would write to one path, so both are listed.
    // Renaming the second and answering Yes splits them.
    rounds = {[this](convert::FrmOverWrite& d) {
        Rename(d, 1, "a2.avi");
        platform.answers = {ui::MsgResult::Yes};
        d.Command1.click();
    }};
    EXPECT_TRUE(CheckFiles());
    EXPECT_EQ(seen, (std::vector<Items>{{"a.avi", "a.avi"}}));
    EXPECT_EQ(main().ListOut.items(), (Items{at("out/a.avi"), at("out/a2.avi"), at("out/b.avi")}));
    // Each name's tip says which source it is made from.
    EXPECT_EQ(tips, (std::vector<Items>{{at("v1/a.avi"), at("v2/a.avi")}}));
}

TEST_F(OutputPlanning, NoToTheQuestionKeepsTheDialogOpen) {
    Sources({at("v/a.avi")}, {0});
    OutputsTo(at("out"));
    touch("out/a.avi");
    bool openAfterNo = false;
    // Answering No to the question after Command1 leaves the dialog visible. Command2 then
    // accepts, all within the one showing.
    rounds = {[&](convert::FrmOverWrite& d) {
        platform.answers = {ui::MsgResult::No};
        d.Command1.click();
        openAfterNo = d.visible();
        d.Command2.click();
    }};
    EXPECT_TRUE(CheckFiles());
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(OutputPlanning, FolderCheckShowsFolderNamesThenAFileCheckShowsTheFilePrompt) {
    Sources({at("v/a.avi"), at("v/b.avi")}, {1});
    // Only b.avi is selected, so of the two existing frame folders only b.avi_ is listed.
    main().optSameFolder.setChecked(true);
    fs::create_directories(at("v/b.avi_"));
    fs::create_directories(at("v/a.avi_"));
    // With the same-folder option and the default AVI target, b.avi plans b_NEW.avi, which this
    // file collides with.
    touch("v/b_NEW.avi");
    rounds = {[](convert::FrmOverWrite& d) {
                  Rename(d, 0, "b frames");
                  d.Command1.click();
              },
              [](convert::FrmOverWrite& d) { d.Command2.click(); }};
    main().FillListOut2();
    bool sel = true;
    // CheckFolders takes a flag for whether sources are selected. It rewrites ListOut2 with the
    // renamed folder.
    EXPECT_TRUE(main().CheckFolders(sel));
    EXPECT_EQ(main().ListOut2.items(), (Items{at("v/a.avi_"), at("v/b frames")}));
    EXPECT_TRUE(CheckFiles());
    EXPECT_EQ(seen, (std::vector<Items>{{"b.avi_"}, {"b_NEW.avi"}}));
    EXPECT_EQ(prompts, (Items{"The follwoing folder(s) are already exist, Rename or Overwrite?!",
                              "The follwoing file(s) are already exist, Rename or Overwrite?!"}));
}

TEST_F(OutputPlanning, ARenamedFrameFolderIsWhereTheExtractionGoes) {
    auto& m = main();
    Sources({at("v/a.avi"), at("v/b.avi")}, {0, 1});
    OutputsTo(at("frames"));
    fs::create_directories(at("frames/b.avi_"));
    rounds = {[](convert::FrmOverWrite& d) {
        Rename(d, 0, "b again");
        d.Command1.click();
    }};
    m.FillListOut2();
    bool sel = true;
    ASSERT_TRUE(m.CheckFolders(sel));
    // The batch is rebuilt from the selection and then takes its folder paths from the checked
    // plan, including the rename.
    m.lstTemp.clear();
    m.FillTempSources();
    m.FillListTemp();
    EXPECT_EQ(m.listOutTemp.items(), (Items{at("frames/a.avi_"), at("frames/b again")}));

    // Planned for another folder since, the old rename no longer counts.
    OutputsTo(at("elsewhere"));
    // The rename was made for the frames folder, so a plan for another folder uses the plain names
    // again.
    m.FillListTemp();
    EXPECT_EQ(m.listOutTemp.items(), (Items{at("elsewhere/a.avi_"), at("elsewhere/b.avi_")}));
}

TEST_F(OutputPlanning, CloseBoxCancelsAndTheProgramEndingEndsTheCheck) {
    Sources({at("v/a.avi")}, {0});
    OutputsTo(at("out"));
    touch("out/a.avi");
    // The close box counts as a cancel: the check fails and the dialog unloads.
    rounds = {[](convert::FrmOverWrite& d) { d.closeRequested(); }};
    EXPECT_FALSE(CheckFiles());
    EXPECT_FALSE(program->frmOverWriteModel().loaded());

    // Hidden without an answer (a script that does nothing) is no agreement either.
    seen.clear();
    rounds = {[](convert::FrmOverWrite&) {}};
    EXPECT_FALSE(CheckFiles());
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    // The program ending while the dialog is open also fails the check after one showing.
    rounds = {[this](convert::FrmOverWrite&) { platform.endProgram(); }};
    EXPECT_FALSE(CheckFiles());
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace fw::test
