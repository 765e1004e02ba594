/*
 * Checks the main window exactly as it is built, without running start-up. One test holds a table
 * of the 27 controls that carry a language tag (1000 to 1026) and checks each one's tag, kind and
 * English text. It then checks that no other control has a tag and that every control name is
 * unique, so a walk by language key meets each control once. A second test checks the layout the
 * window logic depends on: which frame contains each option group, the shared stack group of the
 * conversion frames, the preset combo lists, the hidden helper lists, and the order of the
 * popup-menu and toolbar entries.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/program.h"
#include "tests/support/scripted_platform.h"

namespace fw::test {
namespace {

// The window as built, before start-up; no video-file object is made.
class MainWindowControls : public ::testing::Test {
  protected:
    const app::FrmMain& main() { return program.frmMain(); }
    ScriptedPlatform platform;
    // The factory returns an empty pointer. No test here starts the program, so no video-file
    // object is ever asked for.
    app::Program program{platform, [] { return std::unique_ptr<video::VideoFile>(); }};
};
using K = ui::ControlKind;

TEST_F(MainWindowControls, EveryTranslatedControlCarriesItsLanguageKeyAndEnglishText) {
    const auto& m = main();
    EXPECT_EQ(m.name(), "frmMain");
    EXPECT_EQ(m.caption(), "Framewright&Decompiler");
    // Each row pairs a language key with the control name, the control kind and the English text
    // it must start with.
    struct Case {
        const char* tag;
        const char* name;
        K kind;
        const char* text;
    } cases[] = {
        {"1000", "optToAvi", K::OptionButton, "Convert To AVI"},
        {"1001", "optToMpeg", K::OptionButton, "Convert To MPEG"},
        {"1002", "optToRealMedia", K::OptionButton, "Convert to Real Media"},
        {"1003", "optToWMV", K::OptionButton, "Convert To Window Media (.wmv)"},
        {"1004", "fraConvType", K::Frame, "Conversion Type"},
        {"1005", "Label1", K::Label, "Output Video Format:"},
        {"1006", "FrameOptVideoAvi", K::Frame, "Video Format"},
        {"1007", "Label7", K::Label, "FrameRate:"},
        {"1008", "Label8", K::Label, "AVI Codec:"},
        {"1009", "btnConfigureVideoCodec", K::Button, "Configure ..."},
        {"1010", "Frame5", K::Frame, "Audio Format"},
        {"1011", "Label12", K::Label, "WMV Profile:"},
        {"1012", "FrameOptAudioMpeg", K::Frame, "Video Format"},
        {"1013", "Label11", K::Label, "FrameRate:"},
        {"1014", "Label3", K::Label, "VideoBitrate:"},
        {"1015", "Frame3", K::Frame, "Audio Format"},
        {"1016", "Label2", K::Label, "AudioBitrate:"},
        {"1017", "Frame4", K::Frame, "MPEG Version"},
        {"1018", "Label4", K::SkinLabel,
         "You can drag and drop files into the list. select multiple files by selecting while "
         "holding 'ctrl' key."},
        {"1019", "Frame2", K::Frame, "Output path"},
        {"1020", "optSameFolder", K::OptionButton, "Output file(s) in the same input folder"},
        {"1021", "optPath", K::OptionButton, "Specify Path:"},
        {"1022", "Frame1", K::Frame, "Video Settings"},
        {"1023", "cmdVideoSett", K::Button, "Video Settings"},
        {"1024", "Frame6", K::Frame, "Language"},
        {"1025", "cmdDecompile", K::Button, "&Decompile >>"},
        {"1026", "cmdConvert", K::Button, "&Convert >>"},
    };
    // Collects the table's names so the walk over all controls can spot any tagged control the
    // table leaves out.
    std::set<std::string> tagged;
    for (const auto& c : cases) {
        const ui::Control& control = m.control(c.name);
        EXPECT_EQ(control.tag(), c.tag) << c.name;
        EXPECT_EQ(control.kind(), c.kind) << c.name;
        EXPECT_EQ(control.text(), c.text) << c.name;
        tagged.insert(c.name);
    }
    // No other control is translated; names are unique, so the language walk finds each once.
    std::set<std::string> names;
    // Any control with a non-empty tag must be in the table. insert().second is false for a name
    // already seen, so a duplicate name fails here.
    for (const auto& control : m.controls()) {
        if (!control->tag().empty()) {
            EXPECT_TRUE(tagged.count(control->name())) << control->name();
        }
        EXPECT_TRUE(names.insert(control->name()).second) << control->name();
    }
}

TEST_F(MainWindowControls, OptionGroupsStackedFramesListsAndMenuAreBuiltAsTheWindowNeedsThem) {
    const auto& m = main();
    // The four conversion frames share one stack group inside fraConvType, and only the AVI frame
    // starts visible.
    for (auto* f : {&m.rgavi, &m.rgwm, &m.MPEGFrame, &m.RMFrame}) {
        EXPECT_EQ(f->container(), &m.fraConvType);
        EXPECT_EQ(f->stackGroup, m.rgavi.stackGroup);
        EXPECT_EQ(f->visible(), f == &m.rgavi);
    }
    // Checked because four empty stack groups would also compare equal in the loop above.
    EXPECT_FALSE(m.rgavi.stackGroup.empty());
    for (auto* o : {&m.optToAvi, &m.optToWMV, &m.optToMpeg, &m.optToRealMedia}) {
        EXPECT_EQ(o->container(), &m.fraConvType);
    }
    // The six audio choices are option buttons inside Frame5, so choosing one clears the rest.
    for (auto* o : {&m.optPCM, &m.optMP3, &m.optGSM, &m.optADPCM, &m.optALAW, &m.optULAW}) {
        EXPECT_EQ(o->container(), &m.Frame5);
        EXPECT_EQ(o->kind(), K::OptionButton);
    }
    EXPECT_EQ(m.rbMPEG1.container(), &m.Frame4);
    EXPECT_EQ(m.rbMPEG2.container(), &m.Frame4);
    EXPECT_EQ(m.cmbAVICodecs.kind(), K::ComboList);
    EXPECT_EQ(m.cmbFramerateAVI.kind(), K::ComboEdit);
    EXPECT_EQ(m.cmbFramerateAVI.items(),
              (std::vector<std::string>{"10.00", "15.00", "20.00", "23.97", "24.00", "25.00",
                                        "29.97", "30.00"}));
    EXPECT_EQ(m.cmbFramerateMPEG.kind(), K::ComboList);
    EXPECT_EQ(m.cmbVideoBitrateMPEG.kind(), K::ComboEdit);
    // The MPEG audio bitrate list has 14 entries, and entry 7 (zero-based) is "128".
    EXPECT_EQ(m.cmbAudioBitrateMPEG.itemCount(), 14);
    EXPECT_EQ(m.cmbAudioBitrateMPEG.items()[7], "128");
    EXPECT_TRUE(m.lstFiles.multiSelect());
    EXPECT_EQ(m.txtOutPath.text(), "C:\\Convrted Video");  // replaced at start-up
    EXPECT_EQ(m.txtOutPath.container(), &m.Frame2);
    EXPECT_EQ(m.ImageCombo1.kind(), K::ImageCombo);
    EXPECT_EQ(m.ImageCombo1.container(), &m.Frame6);
    EXPECT_EQ(m.ProgressBar1.maximum(), 100);
    // The four helper lists used for output planning are built with kind Invisible.
    for (auto* list : {&m.ListOut, &m.ListOut2, &m.lstTemp, &m.listOutTemp}) {
        EXPECT_EQ(list->kind(), K::Invisible);
    }
    std::vector<std::string> menu;
    // Menu entries are collected in control order by their container, so this check fixes their
    // order as well as their captions.
    for (const auto& control : m.controls()) {
        if (control->container() == &m.mnuPopUp) menu.push_back(control->text());
    }
    EXPECT_EQ(menu,
              (std::vector<std::string>{"Add", "Remove Item", "Remove All", "Video Information"}));
    std::vector<std::string> toolbar;
    for (const auto& control : m.controls()) {
        // Toolbar buttons are matched by name, not caption, in control order.
        if (control->container() == &m.tlbSkin) toolbar.push_back(control->name());
    }
    EXPECT_EQ(toolbar, (std::vector<std::string>{"Add", "Remove", "Convert", "Decompiler", "Help",
                                                 "About"}));
    EXPECT_FALSE(m.ButtonsEnabled);  // inert until start-up has finished
}

}  // namespace
}  // namespace fw::test
