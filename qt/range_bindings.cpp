/*
 * Binds sliders, up-down buttons and progress bars to their controls. Widget signals write to the
 * control unless the binding is quiet(). A refresh of Value copies range, steps and value from the
 * control to the widget; other properties go to ControlBinding.
 */
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

#include "qt/control_bindings.h"

namespace fw::qt {

SliderBinding::SliderBinding(ui::Control& control, QSlider* slider)
    : ControlBinding(control, slider), slider_(slider) {
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        if (!quiet()) this->control().setValue(value);
    });
}

void SliderBinding::refresh(ui::Property property) {
    if (property != ui::Property::Value) {
        ControlBinding::refresh(property);
        return;
    }
    // The range is set before the value, so the new value is not clamped to an old range.
    slider_->setRange(control().minimum(), control().maximum());
    slider_->setSingleStep(control().smallStep());
    slider_->setPageStep(control().largeStep());
    slider_->setValue(control().value());
}

UpDownBinding::UpDownBinding(ui::Control& control, QWidget* widget, QToolButton* up,
                             QToolButton* down)
    : ControlBinding(control, widget) {
    // Up spins the control by 1 and down by -1; both are ignored while quiet.
    connect(up, &QToolButton::clicked, this, [this] {
        if (!quiet()) this->control().spin(1);
    });
    connect(down, &QToolButton::clicked, this, [this] {
        if (!quiet()) this->control().spin(-1);
    });
}

ProgressBinding::ProgressBinding(ui::Control& control, QProgressBar* bar)
    : ControlBinding(control, bar), bar_(bar) {
    // The bar draws no value text.
    bar->setTextVisible(false);
}

void ProgressBinding::refresh(ui::Property property) {
    if (property != ui::Property::Value) {
        ControlBinding::refresh(property);
        return;
    }
    bar_->setRange(control().minimum(), control().maximum());
    bar_->setValue(control().value());
}

}  // namespace fw::qt
