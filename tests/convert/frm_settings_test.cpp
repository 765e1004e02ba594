/*
 * Tests for the output-video settings window, run against a scripted platform whose memory store
 * stands behind the window's load and save hooks. Form_Load fills the controls from the stored
 * settings and the conversion record. Each text box then applies its own rules to whatever is
 * typed, and the start and stop positions are checked as a pair. The checkboxes, the size list and
 * the up-down controls hold each other in step. Ok saves the texts and reloads the record; Cancel
 * only hides the window, and the close box unloads it so that unsaved edits are dropped.
 */
#include "convert/frm_settings.h"

#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "tests/support/scripted_platform.h"

namespace fw::convert {
namespace {

// The settings window on its own, with the settings store's load and save behind its hooks.
class SettingsWindow : public ::testing::Test {
  protected:
    // The window takes references to `platform` and `record`, which are declared before it and so
    // are built first. The load hook reads the store into the record. The save hook saves the
    // window's texts with the output path set to "/out" and counts each save.
    SettingsWindow()
        : window(platform, record,
                 {[this] { app::LoadSettings(platform.store, record); },
                  [this] {
                      auto texts = window.texts();
                      texts.outPath = "/out";
                      app::SaveSettings(platform.store, texts);
                      ++saves;
                  },
                  {}}) {}
    void Store(const std::string& key, const std::string& value) {
        // Writes a raw value under the same store path that the settings load reads from.
        platform.store
            .values[test::MemorySettingsStore::path("KVL Framewright", "VideoSettings", key)] =
            value;
    }
    std::string Stored(const std::string& key) {
        // "<absent>" as the default tells a key that was never saved apart from an empty value.
        return platform.store.read("KVL Framewright", "VideoSettings", key, "<absent>");
    }

    test::ScriptedPlatform platform;
    ConversionSettings record;
    FrmSettings window;
    int saves = 0;
};

TEST_F(SettingsWindow, ControlsCarryTheirTextsKeysAndFrameSizes) {
    EXPECT_EQ(window.name(), "frmSettings");
    EXPECT_EQ(window.caption(), "Output Video Settings");
    // An index of -1 marks a single control; SkinLabel1 is a control array reached by index.
    struct Case {
        const char* name;
        int index;
        const char* text;
        const char* tag;
    } cases[] = {
        {"SkinLabel1", 0, "Conversion limits:", "1001"},
        {"SkinLabel1", 1, "Start position:", "1002"},
        {"SkinLabel1", 2, "Stop position:", "1004"},
        {"SkinLabel1", 3, "%", ""},
        {"SkinLabel1", 4, "%", ""},
        {"SkinLabel1", 5, "Output File Resolution:", "1003"},
        {"SkinLabel1", 6, "Width:", "1005"},
        {"SkinLabel1", 7, "Height:", "1006"},
        {"cha", -1, "Convert Audio", "1000"},
        {"chv", -1, "Convert Video", ""},
        {"txtStartPosition", -1, "0", ""},
        {"txtStopPosition", -1, "100", ""},
        {"txtFrameWidth", -1, "10", ""},
        {"txtFrameHeight", -1, "10", ""},
        {"Command1", -1, "&Ok", "1007"},
        {"Command2", -1, "&Cancel", "1008"},
    };
    for (const auto& c : cases) {
        const auto& control = window.control(c.name, c.index);
        EXPECT_EQ(control.text(), c.text) << c.name << c.index;
        EXPECT_EQ(control.tag(), c.tag) << c.name << c.index;
    }
    // The tooltip text is checked exactly as the window sets it.
    EXPECT_EQ(window.cha.toolTip(), "Conert audio");
    EXPECT_EQ(window.chv.toolTip(), "Convert video");
    // Item 14 is the custom size and item 15 takes the size of the source; the other tests rely on
    // both positions.
    ASSERT_EQ(window.ComboFrameSize.itemCount(), 16);
    EXPECT_EQ(window.ComboFrameSize.items()[0], "80 x 60");
    EXPECT_EQ(window.ComboFrameSize.items()[14], "Custom...");
    EXPECT_EQ(window.ComboFrameSize.items()[15], "As Source");
    // Each up-down is bound to its text box and has its own maximum: 1000 for the width, 100 for
    // the stop position.
    EXPECT_EQ(window.UpDownFrameWidth.buddy(), &window.txtFrameWidth);
    EXPECT_EQ(window.UpDownFrameWidth.maximum(), 1000);
    EXPECT_EQ(window.UpDownStopPosition.buddy(), &window.txtStopPosition);
    EXPECT_EQ(window.UpDownStopPosition.maximum(), 100);
}

TEST_F(SettingsWindow, TypedTextsAreReplacedByTheRulesOfTheirBox) {
    window.Form_Load();
    struct Case {
        ui::Control* box;
        const char* typed;
        const char* left;
    } cases[] = {
        {&window.txtFrameWidth, "abc", "128"},      {&window.txtFrameWidth, "5", "10"},
        {&window.txtFrameWidth, "2500", "2000"},    {&window.txtFrameWidth, "10", "10"},
        {&window.txtFrameWidth, "2000", "2000"},    {&window.txtFrameWidth, "12.5", "12.5"},
        {&window.txtFrameWidth, "", "128"},         {&window.txtFrameWidth, "9.99", "10"},
        {&window.txtFrameHeight, "x1", "128"},      {&window.txtFrameHeight, "-4", "10"},
        {&window.txtFrameHeight, "2000.5", "2000"}, {&window.txtFrameHeight, "1e3", "1e3"},
        {&window.txtStartPosition, "-5", "0"},      {&window.txtStartPosition, "100", "0"},
        {&window.txtStartPosition, "150", "0"},     {&window.txtStartPosition, "abc", "0"},
        {&window.txtStartPosition, "40", "40"},     {&window.txtStartPosition, "99.5", "99.5"},
        {&window.txtStopPosition, "0", "100"},      {&window.txtStopPosition, "abc", "100"},
        {&window.txtStopPosition, "100", "100"},    {&window.txtStopPosition, "120", "100"},
        {&window.txtStopPosition, "-1", "100"},
    };
    for (const auto& c : cases) {
        // Both positions are reset before each case so that the start/stop pair rule cannot change
        // the result.
        window.txtStartPosition.setText("0");
        window.txtStopPosition.setText("100");
        c.box->setText(c.typed);
        EXPECT_EQ(c.box->text(), c.left) << c.box->name() << " typed '" << c.typed << "'";
    }
}

TEST_F(SettingsWindow, AStopBeforeTheStartResetsBothPositions) {
    window.Form_Load();
    // Whichever position is typed second, a stop before the start resets the pair to 0 and 100.
    window.txtStopPosition.setText("30");
    window.txtStartPosition.setText("40");
    EXPECT_EQ(window.txtStartPosition.text(), "0");
    EXPECT_EQ(window.txtStopPosition.text(), "100");
    window.txtStartPosition.setText("20");
    window.txtStopPosition.setText("10");
    EXPECT_EQ(window.txtStartPosition.text(), "0");
    EXPECT_EQ(window.txtStopPosition.text(), "100");
    window.txtStartPosition.setText("20");
    window.txtStopPosition.setText("20");  // equal positions stay
    EXPECT_EQ(window.txtStartPosition.text(), "20");
    EXPECT_EQ(window.txtStopPosition.text(), "20");
}

TEST_F(SettingsWindow, VideoCannotBeSwitchedOffAndAudioOnlyWhileVideoIsOn) {
    window.Form_Load();
    // Unchecking video is undone at once, and audio can be switched off only while video stays on.
    window.chv.setChecked(false);
    EXPECT_TRUE(window.chv.checked());
    window.cha.setChecked(false);
    EXPECT_FALSE(window.cha.checked());
    EXPECT_TRUE(window.chv.checked());
    window.cha.setChecked(true);
    EXPECT_TRUE(window.cha.checked());
}

TEST_F(SettingsWindow, OnlyTheCustomSizeEnablesTheSizeControls) {
    window.Form_Load();
    // Moving on and off index 14 checks that every size control is enabled there and disabled at
    // any other index, including 15.
    for (int index : {14, 3, 14, 15}) {
        window.ComboFrameSize.setListIndex(index);
        bool custom = index == 14;
        for (auto* c : {&window.txtFrameWidth, &window.txtFrameHeight, &window.UpDownFrameWidth,
                        &window.UpDownFrameHeight}) {
            EXPECT_EQ(c->enabled(), custom) << c->name() << " at " << index;
        }
    }
}

TEST_F(SettingsWindow, LoadingShowsTheRecordAndSwitchesVideoOn) {
    // Video is stored as off but shows as on and is switched on in the record. A stored height of
    // 0 stays 0 in the record while its box shows 10, the smallest size the box allows.
    Store("Convert Video", "0");
    Store("Convert Audio", "0");
    Store("Res Index", "14");
    Store("Width", "640");
    Store("Height", "0");
    Store("Start Pos", "10");
    Store("Stop Pos", "90");
    window.Form_Load();
    EXPECT_TRUE(record.ConvertVideo);
    EXPECT_TRUE(window.chv.checked());
    EXPECT_FALSE(window.cha.checked());
    EXPECT_EQ(window.ComboFrameSize.listIndex(), 14);
    EXPECT_TRUE(window.txtFrameWidth.enabled());
    EXPECT_EQ(window.txtFrameWidth.text(), "640");
    EXPECT_EQ(window.txtFrameHeight.text(), "10");  // a stored 0 shows as the smallest size
    EXPECT_EQ(record.FrameHeight, 0);
    EXPECT_EQ(window.txtStartPosition.text(), "10");
    EXPECT_EQ(window.txtStopPosition.text(), "90");
}

TEST_F(SettingsWindow, CancelKeepsTheEditsForTheNextOkWhichSavesAndReloadsTheRecord) {
    window.Form_Load();
    window.txtStartPosition.setText("25");
    window.cha.setChecked(false);
    // Cancel hides the window without saving, so the record keeps its start of 0 and audio stays
    // on. The edits remain in the boxes, however, and are saved by the next Ok.
    window.Command2.click();
    EXPECT_EQ(platform.calls.back(), "hide frmSettings");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(record.StartPos, 0);
    EXPECT_TRUE(record.ConvertAudio);

    window.txtFrameWidth.setText("12.5");
    window.Command1.click();
    EXPECT_EQ(platform.calls.back(), "hide frmSettings");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Stored("Start Pos"), "25");
    EXPECT_EQ(Stored("Convert Audio"), "0");
    EXPECT_EQ(Stored("Width"), "12.5");  // saved as typed
    EXPECT_EQ(record.StartPos, 25);
    EXPECT_FALSE(record.ConvertAudio);
    // The record reloaded from the saved "12.5" holds 12.
    EXPECT_EQ(record.FrameWidth, 12);
}

TEST_F(SettingsWindow, TheCloseBoxDropsTheEditsAndTheNextLoadStartsFromTheRecord) {
    window.Form_Load();
    window.txtStopPosition.setText("60");
    window.ComboFrameSize.setListIndex(2);
    // Closing unloads the window without saving, so the next Form_Load shows the record's stop of
    // 100 and size index 15 instead of the edits.
    window.closeRequested();
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(saves, 0);
    window.Form_Load();
    EXPECT_TRUE(window.loaded());
    EXPECT_EQ(window.txtStopPosition.text(), "100");
    EXPECT_EQ(window.ComboFrameSize.listIndex(), 15);
}

TEST_F(SettingsWindow, UpDownsFollowTheirBoxWithinTheirRangeAndStepThroughTheBoxRules) {
    window.Form_Load();
    window.ComboFrameSize.setListIndex(14);
    // The up-down is limited to its maximum of 1000, while the box keeps the typed 1500 because
    // the box allows up to 2000.
    window.txtFrameWidth.setText("1500");
    EXPECT_EQ(window.UpDownFrameWidth.value(), 1000);
    EXPECT_EQ(window.txtFrameWidth.text(), "1500");  // the up-down does not clip the box
    window.txtFrameWidth.setText("320");
    EXPECT_EQ(window.UpDownFrameWidth.value(), 320);
    window.UpDownFrameWidth.setValue(321);
    EXPECT_EQ(window.txtFrameWidth.text(), "321");
    // The value from the up-down passes through the box's rule, which raises 5 to 10, and the
    // up-down then follows the box.
    window.UpDownFrameWidth.setValue(5);  // below the box's smallest size
    EXPECT_EQ(window.txtFrameWidth.text(), "10");
    EXPECT_EQ(window.UpDownFrameWidth.value(), 10);

    window.txtStopPosition.setText("50");
    // A start of 60 past the stop of 50 resets the pair, and both up-downs follow the reset boxes
    // to 0 and 100.
    window.UpDownStartPosition.setValue(60);  // past the stop: the pair resets
    EXPECT_EQ(window.txtStartPosition.text(), "0");
    EXPECT_EQ(window.txtStopPosition.text(), "100");
    EXPECT_EQ(window.UpDownStartPosition.value(), 0);
    EXPECT_EQ(window.UpDownStopPosition.value(), 100);
}

}  // namespace
}  // namespace fw::convert
