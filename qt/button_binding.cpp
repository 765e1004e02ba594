#include <QAbstractButton>
#include <QPointer>
#include <QRadioButton>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {

ButtonBinding::ButtonBinding(ui::Control& control, QAbstractButton* button)
    : ControlBinding(control, button), button_(button) {
    // The model groups option buttons by container; Qt's own grouping by parent widget would
    // disagree where a frame holds two groups, so the model alone decides.
    if (auto* radio = qobject_cast<QRadioButton*>(button)) radio->setAutoExclusive(false);
    connect(button, &QAbstractButton::clicked, this, &ButtonBinding::userClicked);
}

void ButtonBinding::userClicked() {
    if (quiet()) return;
    QPointer<ButtonBinding> self(this);
    switch (control().kind()) {
        case ui::ControlKind::OptionButton:
            control().setChecked(true);  // raises click only when it was not chosen yet
            break;
        case ui::ControlKind::CheckBox:
            control().setChecked(button_->isChecked());
            break;
        default:
            control().click();
            break;
    }
    // A click on a chosen option button, or a check box the model ticks again, leaves the model
    // unchanged while Qt has already toggled the widget: show what the model holds.
    if (self && button_->isCheckable() && button_->isChecked() != control().checked()) {
        const QSignalBlocker blocker(button_);
        button_->setChecked(control().checked());
    }
}

void ButtonBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Caption:
            button_->setText(toQt(control().text()));
            break;
        case ui::Property::Checked:
            if (button_->isCheckable()) button_->setChecked(control().checked());
            break;
        default:
            ControlBinding::refresh(property);
    }
}

}  // namespace fw::qt
