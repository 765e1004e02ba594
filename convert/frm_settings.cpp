#include "convert/frm_settings.h"

#include <cmath>
#include <string>

#include "common/number_text.h"

namespace fw::convert {

using common::IsNumeric;
using common::Val;

FrmSettings::FrmSettings(ui::Platform& platform, ConversionSettings& settings, Hooks hooks)
    : ui::Form("frmSettings", "Output Video Settings"),
      platform_(platform),
      settings_(settings),
      hooks_(std::move(hooks)) {
    cha.setToolTip("Conert audio");
    chv.setToolTip("Convert video");
    for (const char* size : kFrameSizes) ComboFrameSize.addItem(size);
    showDesignValues();
    bindHandlers();
}

void FrmSettings::showDesignValues() {
    cha.setChecked(true);
    chv.setChecked(true);
    ComboFrameSize.setListIndex(-1);
    txtStartPosition.setText("0");
    txtStopPosition.setText("100");
    txtFrameWidth.setText("10");
    txtFrameHeight.setText("10");
    UpDownStartPosition.setValue(0);
    UpDownStopPosition.setValue(100);
    UpDownFrameWidth.setValue(10);
    UpDownFrameHeight.setValue(10);
}

void FrmSettings::bindHandlers() {
    cha.onClick = [this] { cha_Click(); };
    chv.onClick = [this] { chv_Click(); };
    ComboFrameSize.onClick = [this] { ComboFrameSize_Click(); };
    txtFrameWidth.onChange = [this] { txtFrameWidth_Change(); };
    txtFrameHeight.onChange = [this] { txtFrameHeight_Change(); };
    txtStartPosition.onChange = [this] { txtStartPosition_Change(); };
    txtStopPosition.onChange = [this] { txtStopPosition_Change(); };
    UpDownFrameWidth.onChange = [this] { followUpDown(UpDownFrameWidth, txtFrameWidth); };
    UpDownFrameHeight.onChange = [this] { followUpDown(UpDownFrameHeight, txtFrameHeight); };
    UpDownStartPosition.onChange = [this] { followUpDown(UpDownStartPosition, txtStartPosition); };
    UpDownStopPosition.onChange = [this] { followUpDown(UpDownStopPosition, txtStopPosition); };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

bool FrmSettings::Form_Load() {
    if (loaded()) return true;
    if (setUpSkin && !setUpSkin(*this)) return false;
    setLoaded(true);
    // A window loaded again after its close box starts from its design values, as a new one would.
    showDesignValues();
    if (hooks_.loadSettings) hooks_.loadSettings();
    cha.setChecked(settings_.ConvertAudio);
    // Video is always converted: the window offers no way to switch it off.
    settings_.ConvertVideo = true;
    chv.setChecked(true);
    ComboFrameSize.setListIndex(settings_.ResIndex);
    ComboFrameSize_Click();  // the rule holds also when the index was already selected
    txtFrameWidth.setText(std::to_string(settings_.FrameWidth));
    txtFrameHeight.setText(std::to_string(settings_.FrameHeight));
    txtStartPosition.setText(std::to_string(settings_.StartPos));
    txtStopPosition.setText(std::to_string(settings_.StopPos));
    return true;
}

void FrmSettings::applyLanguage() {
    if (hooks_.applyLanguageFile) hooks_.applyLanguageFile(*this);
}

SettingsTexts FrmSettings::texts() const {
    SettingsTexts t;
    t.convertVideo = chv.checked();
    t.convertAudio = cha.checked();
    t.startPos = txtStartPosition.text();
    t.stopPos = txtStopPosition.text();
    t.resIndex = ComboFrameSize.listIndex();
    t.frameWidth = txtFrameWidth.text();
    t.frameHeight = txtFrameHeight.text();
    return t;
}

void FrmSettings::cha_Click() {
    if (!cha.checked() && !chv.checked()) cha.setChecked(true);
    chv.setChecked(true);
}

void FrmSettings::chv_Click() {
    chv.setChecked(true);
}

void FrmSettings::ComboFrameSize_Click() {
    bool custom = ComboFrameSize.listIndex() == kFrameSizeCustom;
    txtFrameWidth.setEnabled(custom);
    txtFrameHeight.setEnabled(custom);
    UpDownFrameWidth.setEnabled(custom);
    UpDownFrameHeight.setEnabled(custom);
}

// Each rule tests the text the previous rule left; setting a text runs the rules again on it.
void FrmSettings::checkSize(ui::Control& box) {
    if (!IsNumeric(box.text())) box.setText("128");
    if (Val(box.text()) < 10) box.setText("10");
    if (Val(box.text()) > 2000) box.setText("2000");
}

void FrmSettings::comparePositions() {
    if (Val(txtStopPosition.text()) < Val(txtStartPosition.text())) {
        txtStopPosition.setText("100");
        txtStartPosition.setText("0");
    }
}

void FrmSettings::txtFrameWidth_Change() {
    checkSize(txtFrameWidth);
    followBox(txtFrameWidth, UpDownFrameWidth);
}

void FrmSettings::txtFrameHeight_Change() {
    checkSize(txtFrameHeight);
    followBox(txtFrameHeight, UpDownFrameHeight);
}

void FrmSettings::txtStartPosition_Change() {
    ui::Control& box = txtStartPosition;
    if (!IsNumeric(box.text())) box.setText("0");
    if (Val(box.text()) <= 0) box.setText("0");
    if (Val(box.text()) >= 100) box.setText("0");
    comparePositions();
    followBox(txtStartPosition, UpDownStartPosition);
}

void FrmSettings::txtStopPosition_Change() {
    ui::Control& box = txtStopPosition;
    if (!IsNumeric(box.text())) box.setText("100");
    if (Val(box.text()) <= 0) box.setText("100");
    if (Val(box.text()) >= 100) box.setText("100");
    comparePositions();
    followBox(txtStopPosition, UpDownStopPosition);
}

void FrmSettings::followBox(ui::Control& box, ui::Control& upDown) {
    double value = std::nearbyint(Val(box.text()));
    value = std::fmax(upDown.minimum(), std::fmin(upDown.maximum(), value));
    // Setting the up-down raises its change; that must not write its clamped value back into
    // the box, which keeps the text as typed (a width of 1500 or 12.5 stays).
    ui::Control* outer = following_;
    following_ = &upDown;
    upDown.setValue(static_cast<int>(value));
    following_ = outer;
}

void FrmSettings::followUpDown(ui::Control& upDown, ui::Control& box) {
    if (following_ == &upDown) return;
    // The box's rules apply to the stepped value as to typing, and the box's change makes the
    // up-down follow whatever the rules left.
    box.setText(std::to_string(upDown.value()));
}

void FrmSettings::Command1_Click() {
    if (hooks_.saveSettings) hooks_.saveSettings();
    if (hooks_.loadSettings) hooks_.loadSettings();
    platform_.hide(*this);
}

void FrmSettings::Command2_Click() {
    platform_.hide(*this);
}

}  // namespace fw::convert
