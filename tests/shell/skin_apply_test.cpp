/*
 * Tests the skin functions on a form that holds one control of every kind, plus a toolbar holding
 * Add and About buttons. The fixture writes a skin file with a few looks and an Add button picture
 * into a temporary folder. SetUpDialogSkin gives a dialog the Small Form look, per-kind control
 * looks and a title; it can set the title before or after the looks, and reports a missing file
 * through the platform. LoadMainSkin gives the Main look and maps toolbar buttons to the skin's
 * buttons, staying silent on a missing file. SetSkinButtonEnabled and the splash functions are
 * also covered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/skin.h"
#include "shell/splash.h"
#include "tests/lang/temp_folder.h"
#include "tests/support/scripted_platform.h"

namespace fw::shell {
namespace {

using K = ui::ControlKind;

// A window with one control of every kind.
class EveryKind : public ui::Form {
  public:
    // Each control is named from the count before it is added, so the 21 kinds become c0 to c20 in
    // list order. The toolbar, added afterwards, is the 22nd top-level control.
    EveryKind() : ui::Form("frmTest", "Test") {
        for (K kind : {K::Button,    K::OptionButton, K::CheckBox, K::Frame,   K::Label,
                       K::SkinLabel, K::LinkLabel,    K::TextBox,  K::ListBox, K::ComboEdit,
                       K::ComboList, K::ImageCombo,   K::ListView, K::Slider,  K::UpDown,
                       K::StatusBar, K::ProgressBar,  K::Timer,    K::Menu,    K::VideoView,
                       K::Invisible}) {
            add("c" + std::to_string(controls().size()), kind);
        }
        ui::Control& bar = add("tlbSkin", K::ToolBar);
        add("Add", K::Button, "Add", {}, &bar);
        add("About", K::Button, "About", {}, &bar);
    }
};

std::string LookOf(const ui::Control& control) {
    return control.look() ? control.look()->name : "";
}

class SkinOnWindows : public ::testing::Test {
  protected:
    // The picture is written before the skin file, so the Add button's picture is found beside the
    // skin when it is read.
    std::string skinFile() {
        folder.write("add.png", "png");
        return folder.write("FWSkin.skn",
                            "[Skin]\nFormat = 1\n"
                            "[Look Main]\n[Look Small Form]\n[Look DefaultButt]\n[Look Label]\n"
                            "[Look Frame]\n[Look Check]\n[Look Radio]\n[Look StatusBar]\n"
                            "[Button Add]\nPicture = add.png\nTip = Add files\n");
    }
    test::TempFolder folder;
    test::ScriptedPlatform platform;
    EveryKind window;
};

TEST_F(SkinOnWindows, EachKindTakesItsLookAndTheOthersStayPlain) {
    ASSERT_TRUE(SetUpDialogSkin(window, platform, skinFile(), "TITLE", "App"));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(window.look()->name, "Small Form");
    EXPECT_EQ(window.title(), "TITLE");
    EXPECT_EQ(window.caption(), "Test");
    std::string looks;
    for (const auto& control : window.controls()) {
        // Only top-level controls are listed; the toolbar's own buttons are checked separately
        // below.
        if (control->container() == nullptr) looks += LookOf(*control) + "|";
    }
    // One field per top-level control in order, 22 fields: for example, the fifth field, the Label
    // kind, stays empty, while the SkinLabel after it takes the Label look, and the 16th field is
    // the status bar.
    EXPECT_EQ(looks, "DefaultButt|Radio|Check|Frame||Label||||||||||StatusBar|||||||");
    // The toolbar's buttons are the skin's buttons, not command buttons.
    EXPECT_EQ(LookOf(window.control("Add")), "");
}

TEST_F(SkinOnWindows, WithoutTheSkinFileTheDialogSaysSoAndMustNotLoad) {
    const std::string missing = folder.path() + "/FWSkin.skn";
    EXPECT_FALSE(SetUpDialogSkin(window, platform, missing, "TITLE", "App"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't load skin file");
    EXPECT_EQ(platform.messages[0].title, "App");
    EXPECT_EQ(platform.messages[0].buttons, ui::MsgButtons::Ok);
    EXPECT_EQ(window.look(), nullptr);
    EXPECT_EQ(window.title(), "");
}

// A file that is read but not a skin still returns true without a message; the window gets no look
// but does get its title.
TEST_F(SkinOnWindows, ABrokenSkinFileLeavesTheDialogPlainWithItsTitle) {
    const std::string broken = folder.write("FWSkin.skn", "[frmMain]\n1000=x\n");
    EXPECT_TRUE(SetUpDialogSkin(window, platform, broken, "TITLE", "App"));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(window.look(), nullptr);
    EXPECT_EQ(LookOf(window.control("c0")), "");
    EXPECT_EQ(window.title(), "TITLE");
}

TEST_F(SkinOnWindows, TheTitleComesBeforeOrAfterTheControlsAsTheWindowAsks) {
    const std::string file = skinFile();
    std::vector<std::string> order;
    // "title" is recorded once, the first time the form reports a change with a non-empty title;
    // the first look change on c0 records "controls".
    window.onFormChanged = [&](ui::Form& f) {
        const bool seen = std::find(order.begin(), order.end(), "title") != order.end();
        if (!f.title().empty() && !seen) order.push_back("title");
    };
    window.control("c0").subscribe([&](ui::Control&, ui::Property p, int) {
        if (p == ui::Property::Look) order.push_back("controls");
    });
    // BeforeApplySkin sets the title before the controls get their looks; the default call on the
    // second form does it afterwards.
    SetUpDialogSkin(window, platform, file, "T", "App", TitleOrder::BeforeApplySkin);
    EXPECT_EQ(order, (std::vector<std::string>{"title", "controls"}));
    EveryKind other;
    order.clear();
    // The copied handler writes into the same order vector, which is why it is cleared first.
    other.onFormChanged = window.onFormChanged;
    other.control("c0").subscribe([&](ui::Control&, ui::Property p, int) {
        if (p == ui::Property::Look) order.push_back("controls");
    });
    SetUpDialogSkin(other, platform, file, "T", "App");
    EXPECT_EQ(order, (std::vector<std::string>{"controls", "title"}));
}

TEST_F(SkinOnWindows, TheMainWindowTakesTheMainLookAndItsToolbarTheSkinsButtons) {
    LoadMainSkin(window, platform, skinFile());
    EXPECT_EQ(window.look()->name, "Main");
    EXPECT_EQ(LookOf(window.control("c0")), "DefaultButt");
    ui::Control& add = window.control("Add");
    EXPECT_EQ(LookOf(add), "Add");
    // The Add button's picture is returned with its full path beside the skin file, and its Tip
    // becomes the control's tooltip.
    EXPECT_EQ(add.look()->value("Picture", false), folder.path() + "/add.png");
    EXPECT_EQ(add.toolTip(), "Add files");
    EXPECT_EQ(LookOf(window.control("About")), "");  // the skin has no About button

    EveryKind plain;
    LoadMainSkin(plain, platform, folder.path() + "/none.skn");  // not tested, not reported
    EXPECT_EQ(plain.look(), nullptr);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SkinOnWindows, SkinButtonsAreEnabledByName) {
    // SetSkinButtonEnabled acts only on buttons inside the toolbar and returns whether it found
    // one; other controls and unknown names return false and are left as they were.
    EXPECT_TRUE(SetSkinButtonEnabled(window, "About", false));
    EXPECT_FALSE(window.control("About").enabled());
    EXPECT_TRUE(SetSkinButtonEnabled(window, "About", true));
    EXPECT_TRUE(window.control("About").enabled());
    EXPECT_FALSE(SetSkinButtonEnabled(window, "c0", false));  // not a toolbar button
    EXPECT_TRUE(window.control("c0").enabled());
    EXPECT_FALSE(SetSkinButtonEnabled(window, "Nothing", false));
}

TEST(Splash, AMissingPictureShowsNothingAndTheCloseIsAlwaysAsked) {
    test::ScriptedPlatform platform;
    test::TempFolder folder;
    // A missing picture makes no splash call. A file that exists, even one that is not a picture,
    // is shown; the close call is always recorded.
    ShowSplash(platform, folder.path() + "/KVLFWS.spl");
    const std::string picture = folder.write("KVLFWS.spl", "not a picture");
    ShowSplash(platform, picture);
    CloseSplash(platform);
    EXPECT_EQ(platform.splashCalls, (std::vector<std::string>{"show " + picture, "close"}));
}

}  // namespace
}  // namespace fw::shell
