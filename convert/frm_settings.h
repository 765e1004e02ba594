#pragma once

#include <functional>
#include <string>

#include "convert/conversion_settings.h"
#include "ui/form.h"
#include "ui/platform.h"

namespace fw::convert {

// The output settings window: whether audio and video are converted, the start and stop positions
// in percent, and the output frame size. Loaded hidden at start-up; OK and Cancel hide it, the
// close box unloads it, and the next use loads it again from the settings record.
//
// Each up-down follows its text box: whenever a box's text has passed its rules, the up-down takes
// the box's number, clamped to the up-down's range; stepping the up-down writes its value into the
// box, where the box's rules apply as to typing.
class FrmSettings : public ui::Form {
    using K = ui::ControlKind;

  public:
    struct Hooks {
        std::function<void()> loadSettings;  // the settings store's load (record from store)
        std::function<void()> saveSettings;  // the settings store's save (controls to store)
        std::function<void(ui::Form&)> applyLanguageFile;
    };

    FrmSettings(ui::Platform& platform, ConversionSettings& settings, Hooks hooks);

    ui::Control& SkinLabel1(int index) { return control("SkinLabel1", index); }

    ui::Control& label0_ = label(0, "Conversion limits:", "1001");
    ui::Control& cha = add("cha", K::CheckBox, "Convert Audio", "1000");
    ui::Control& chv = add("chv", K::CheckBox, "Convert Video");
    ui::Control& label1_ = label(1, "Start position:", "1002");
    ui::Control& txtStartPosition = add("txtStartPosition", K::TextBox, "0");
    ui::Control& UpDownStartPosition = upDown("UpDownStartPosition", txtStartPosition, 100);
    ui::Control& label3_ = label(3, "%", {});
    ui::Control& label2_ = label(2, "Stop position:", "1004");
    ui::Control& txtStopPosition = add("txtStopPosition", K::TextBox, "100");
    ui::Control& UpDownStopPosition = upDown("UpDownStopPosition", txtStopPosition, 100);
    ui::Control& label4_ = label(4, "%", {});
    ui::Control& label5_ = label(5, "Output File Resolution:", "1003");
    ui::Control& ComboFrameSize = add("ComboFrameSize", K::ComboList);
    ui::Control& label6_ = label(6, "Width:", "1005");
    ui::Control& txtFrameWidth = add("txtFrameWidth", K::TextBox, "10");
    ui::Control& UpDownFrameWidth = upDown("UpDownFrameWidth", txtFrameWidth, 1000);
    ui::Control& label7_ = label(7, "Height:", "1006");
    ui::Control& txtFrameHeight = add("txtFrameHeight", K::TextBox, "10");
    ui::Control& UpDownFrameHeight = upDown("UpDownFrameHeight", txtFrameHeight, 1000);
    ui::Control& Command1 = add("Command1", K::Button, "&Ok", "1007");
    ui::Control& Command2 = add("Command2", K::Button, "&Cancel", "1008");

    // Loading steps; runs on every load, not on every showing. The close box unloads the window
    // without saving (Form's own closeRequested), so the next use loads it again from the record.
    // The skin set-up that the load runs first; false when the window must not load (its skin
    // file is missing). None: the window loads plain.
    std::function<bool(ui::Form&)> setUpSkin;

    bool Form_Load() override;
    void applyLanguage() override;

    // What the settings store saves: the controls' values as they stand.
    SettingsTexts texts() const;

    void cha_Click();
    void chv_Click();
    void ComboFrameSize_Click();
    void txtFrameWidth_Change();
    void txtFrameHeight_Change();
    void txtStartPosition_Change();
    void txtStopPosition_Change();
    void Command1_Click();
    void Command2_Click();

  private:
    ui::Control& label(int index, std::string caption, std::string tag) {
        return add("SkinLabel1", K::SkinLabel, std::move(caption), std::move(tag), nullptr, index);
    }
    ui::Control& upDown(std::string name, ui::Control& box, int maximum) {
        ui::Control& c = add(std::move(name), K::UpDown);
        c.setRange(0, maximum);
        c.setSteps(1, 1);
        c.setBuddy(&box);
        return c;
    }
    void showDesignValues();
    void bindHandlers();
    void checkSize(ui::Control& box);
    void comparePositions();
    void followBox(ui::Control& box, ui::Control& upDown);
    void followUpDown(ui::Control& upDown, ui::Control& box);

    ui::Platform& platform_;
    ConversionSettings& settings_;
    Hooks hooks_;
    ui::Control* following_ = nullptr;  // the up-down being set from its box
};

}  // namespace fw::convert
