#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/program_fixture.h"

namespace fw::test {
namespace {

using ConversionOptions = ProgramTest;

TEST_F(ConversionOptions, EachTargetBringsItsOptionFrameToTheFront) {
    Start();
    auto& m = main();
    struct Case {
        ui::Control* option;
        ui::Control* frame;
    } cases[] = {{&m.optToWMV, &m.rgwm},
                 {&m.optToMpeg, &m.MPEGFrame},
                 {&m.optToRealMedia, &m.RMFrame},
                 {&m.optToAvi, &m.rgavi}};
    for (const auto& c : cases) {
        c.option->setChecked(true);
        for (auto* f : {&m.rgavi, &m.rgwm, &m.MPEGFrame, &m.RMFrame}) {
            EXPECT_EQ(f->visible(), f == c.frame) << c.option->name() << " " << f->name();
        }
    }
}

TEST_F(ConversionOptions, TypedAviFrameRatesAreCheckedAsTyped) {
    Start();
    auto& rate = main().cmbFramerateAVI;
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"abc", "10.00"}, {"", "10.00"},    {"12x", "10.00"}, {"50", "50"}, {"50.5", "30.00"},
        {"120", "30.00"}, {"1e3", "30.00"}, {" 25 ", " 25 "}, {"-5", "-5"}, {"23.97", "23.97"},
    };
    for (const auto& c : cases) {
        rate.setListIndex(0);
        rate.setText(c.typed);
        EXPECT_EQ(rate.text(), c.shown) << "typed '" << c.typed << "'";
    }
    // Letters typed over the first item bring the first item back.
    rate.setListIndex(0);
    rate.setText("fast");
    EXPECT_EQ(rate.text(), "10.00");
    EXPECT_EQ(rate.listIndex(), 0);
}

TEST_F(ConversionOptions, MpegVersionsChooseTheirBitRateAndReplaceATypedOne) {
    Start();
    auto& m = main();
    m.cmbVideoBitrateMPEG.setText("999");
    m.rbMPEG2.setChecked(true);
    EXPECT_EQ(m.cmbVideoBitrateMPEG.text(), "2376");
    m.cmbVideoBitrateMPEG.setText("999");
    m.rbMPEG1.setChecked(true);
    EXPECT_EQ(m.cmbVideoBitrateMPEG.text(), "1150");
    EXPECT_EQ(m.cmbVideoBitrateMPEG.listIndex(), 1);
}

TEST_F(ConversionOptions, SelectComboTextAddsAMissingTextFirstOrLeavesTheLastItem) {
    Start();
    auto& m = main();
    auto& combo = m.cmbVideoBitrateMPEG;
    m.SelectComboText(combo, "3000", false);
    EXPECT_EQ(combo.text(), "2376");
    EXPECT_EQ(combo.listIndex(), 4);
    m.SelectComboText(combo, "3000", true);
    EXPECT_EQ(combo.items().front(), "3000");
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(combo.itemCount(), 6);
    m.SelectComboText(combo, "1500", true);  // found: nothing added
    EXPECT_EQ(combo.listIndex(), 3);
    EXPECT_EQ(combo.itemCount(), 6);
}

TEST_F(ConversionOptions, PickedCodecsAndProfilesReachTheOutputObjectOneBased) {
    Start();
    auto& m = main();
    out().selections.clear();
    m.cmbRMCodecs.setListIndex(2);
    m.cmbWMVCodecs.setListIndex(1);
    m.cmbAVICodecs.setListIndex(1);
    EXPECT_EQ(out().RMCodecIndex(), 3);
    EXPECT_EQ(out().WMVProfileIndex(), 2);
    EXPECT_EQ(out().AVICodecIndex(), 2);
    EXPECT_EQ(out().selections, (std::vector<std::string>{"rm 3", "wmv 2", "avi 2"}));
}

TEST_F(ConversionOptions, ACodecWithoutSettingsIsReportedAndNothingElseChanges) {
    Start();
    auto& m = main();
    m.btnConfigureVideoCodec.click();
    EXPECT_EQ(out().configureCalls, 1);
    EXPECT_TRUE(platform.messages.empty());

    out().configureFails = true;
    m.btnConfigureVideoCodec.click();
    ASSERT_EQ(platform.messages.size(), 1u);
    const auto& msg = platform.messages[0];
    EXPECT_EQ(msg.text, "The selected codec settings is not available.");
    EXPECT_EQ(msg.title, "KVL Framewright&Decompiler");
    EXPECT_EQ(msg.buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(msg.icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(m.cmbAVICodecs.listIndex(), 0);
}

TEST_F(ConversionOptions, TheSourceListMenuOffersRemovalOnlyWhenThereIsSomethingToRemove) {
    Start();
    auto& m = main();
    m.lstFiles.mouseUp(1, 5, 5);  // left button: no menu
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "popupMenu mnuPopUp"), 0);
    m.lstFiles.mouseUp(2, 5, 5);
    EXPECT_EQ(platform.calls.back(), "popupMenu mnuPopUp");
    EXPECT_TRUE(m.mnuAdd.enabled());
    EXPECT_FALSE(m.mnuRemoveItem.enabled());
    EXPECT_FALSE(m.mnuRemoveAll.enabled());
    EXPECT_FALSE(m.mnuVidInfo.enabled());
    m.lstFiles.addItem("/videos/a.avi");
    m.lstFiles.mouseUp(2, 5, 5);
    EXPECT_TRUE(m.mnuRemoveItem.enabled());
    EXPECT_TRUE(m.mnuRemoveAll.enabled());
    EXPECT_TRUE(m.mnuVidInfo.enabled());
    EXPECT_EQ(m.lstFiles.selectedCount(), 0);  // the right click does not select
}

TEST_F(ConversionOptions, BrowsingSetsTheOutputFolderUnlessCancelled) {
    Start();
    auto& m = main();
    platform.folderAnswers = {"/picked", ""};
    m.cmdBrowse.click();
    EXPECT_EQ(m.txtOutPath.text(), "/picked");
    m.cmdBrowse.click();
    EXPECT_EQ(m.txtOutPath.text(), "/picked");
    EXPECT_EQ(platform.calls.back(), "selectFolder Select a folder");
    EXPECT_TRUE(m.optPath.checked());  // the choice of folder stays as it was
}

}  // namespace
}  // namespace fw::test
