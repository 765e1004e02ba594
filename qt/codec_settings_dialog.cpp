/*
 * Shows a codec's settings in a modal dialog and returns the edited copy. The constructor adds a
 * row only for each setting the codec offers. When the codec offers both quality and bit rate, two
 * radio buttons choose between them and updateEnabled greys out the control not in use. settings()
 * starts from the settings passed in and overwrites only the fields that have a control, and
 * editCodecSettings ties the two together.
 */
#include "qt/codec_settings_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qt/qt_text.h"

namespace fw::qt {

CodecSettingsDialog::CodecSettingsDialog(const video::CodecSettings& settings, QWidget* parent)
    : QDialog(parent), initial_(settings) {
    setObjectName(QStringLiteral("codecSettings"));
    setWindowTitle(settings.codecName.empty() ? tr("Codec settings")
                                              : toQt(settings.codecName) + tr(" settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // With both settings on offer, the row labels are radio buttons; with only one, the label is
    // plain and its mnemonic moves the focus to its control.
    const bool both = settings.hasQuality && settings.hasBitRate;

    if (settings.hasQuality) {
        quality_ = new QSlider(Qt::Horizontal, this);
        quality_->setRange(1, 100);
        quality_->setPageStep(10);
        quality_->setValue(std::clamp(settings.quality, 1, 100));
        qualityValue_ = new QLabel(this);
        // The label is wide enough for "100", the largest value, so the row does not shift while
        // the slider moves.
        qualityValue_->setMinimumWidth(qualityValue_->fontMetrics().horizontalAdvance("100"));
        qualityValue_->setNum(quality_->value());
        // qOverload picks setNum(int) from its overloads so the label follows the slider.
        connect(quality_, &QSlider::valueChanged, qualityValue_, qOverload<int>(&QLabel::setNum));
        auto* row = new QHBoxLayout;
        row->addWidget(quality_, 1);
        row->addWidget(qualityValue_);
        QWidget* label = nullptr;
        if (both) {
            useQuality_ = new QRadioButton(tr("&Quality:"), this);
            label = useQuality_;
        } else {
            label = new QLabel(tr("&Quality:"), this);
            static_cast<QLabel*>(label)->setBuddy(quality_);
        }
        form->addRow(label, row);
    }
    if (settings.hasBitRate) {
        bitRate_ = new QSpinBox(this);
        bitRate_->setRange(1, 100000);
        bitRate_->setSuffix(tr(" kbit/s"));
        // A stored rate of 0 or less starts the box at 1000 kbit/s.
        bitRate_->setValue(settings.bitRateKbps > 0 ? settings.bitRateKbps : 1000);
        if (both) {
            useBitRate_ = new QRadioButton(tr("&Bit rate:"), this);
            form->addRow(useBitRate_, bitRate_);
        } else {
            auto* label = new QLabel(tr("&Bit rate:"), this);
            label->setBuddy(bitRate_);
            form->addRow(label, bitRate_);
        }
    }
    if (both) {
        (settings.useBitRate ? useBitRate_ : useQuality_)->setChecked(true);
        // One signal is enough: both radio buttons have this dialog as parent, so Qt's
        // auto-exclusion unchecks one whenever the other is checked, and useQuality_ toggles
        // either way.
        connect(useQuality_, &QRadioButton::toggled, this, &CodecSettingsDialog::updateEnabled);
        // Called once so that the enabled state matches the initial choice before any toggle.
        updateEnabled();
    }
    if (settings.hasKeyFrameInterval) {
        keyFrames_ = new QSpinBox(this);
        keyFrames_->setRange(0, 10000);
        // At 0 the box shows the special text instead of "0 frames".
        keyFrames_->setSpecialValueText(tr("Codec default"));
        keyFrames_->setSuffix(tr(" frames"));
        keyFrames_->setValue(std::max(0, settings.keyFrameInterval));
        auto* label = new QLabel(tr("&Key frame every:"), this);
        label->setBuddy(keyFrames_);
        form->addRow(label, keyFrames_);
    }
    if (form->rowCount() == 0) {
        form->addRow(new QLabel(tr("This codec has no settings to change."), this));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

// This is connected and called only when both controls exist, so none of these pointers is null
// here.
void CodecSettingsDialog::updateEnabled() {
    const bool quality = useQuality_->isChecked();
    quality_->setEnabled(quality);
    qualityValue_->setEnabled(quality);
    bitRate_->setEnabled(!quality);
}

video::CodecSettings CodecSettingsDialog::settings() const {
    video::CodecSettings result = initial_;
    if (quality_ != nullptr) result.quality = quality_->value();
    if (bitRate_ != nullptr) result.bitRateKbps = bitRate_->value();
    if (useBitRate_ != nullptr) {
        result.useBitRate = useBitRate_->isChecked();
    } else if (bitRate_ != nullptr || quality_ != nullptr) {
        // A codec that offers only quality, for example, gives useBitRate false.
        result.useBitRate = bitRate_ != nullptr;  // only one of them is offered
    }
    if (keyFrames_ != nullptr) result.keyFrameInterval = keyFrames_->value();
    return result;
}

bool editCodecSettings(video::CodecSettings& settings) {
    CodecSettingsDialog dialog(settings, QApplication::activeWindow());
    // On cancel the caller's settings stay as they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = dialog.settings();
    return true;
}

}  // namespace fw::qt
