/*
 * Base binding between one control model and one widget: it subscribes at construction, turns each
 * model notification into a refresh of the widget, and unsubscribes once through detach.
 * onModelChanged is the only path from the model. It blocks the widget's signals and sets
 * fromModel_ so that quiet() holds while derived refresh overrides run.
 */
#include "qt/control_binding.h"

#include <QSignalBlocker>

#include "qt/qt_text.h"
#include "qt/skin_style.h"

namespace fw::qt {

ControlBinding::ControlBinding(ui::Control& control, QWidget* widget)
    : QObject(widget), control_(control), widget_(widget) {
    // The callback captures this, so the subscription must end before the binding does; the
    // destructor makes sure of it through detach.
    subscription_ = control_.subscribe([this](ui::Control&, ui::Property property, int index) {
        onModelChanged(property, index);
    });
}

ControlBinding::~ControlBinding() {
    detach();
}

void ControlBinding::detach() {
    // Calling detach a second time does nothing, so the window's early detach and the destructor's
    // call do not unsubscribe twice.
    if (detached_) return;
    detached_ = true;
    control_.unsubscribe(subscription_);
}

void ControlBinding::refreshAll() {
    // Items comes before ListIndex, so the chosen index is applied to a widget that already holds
    // its entries.
    for (auto property :
         {ui::Property::Caption, ui::Property::Enabled, ui::Property::ReadOnly, ui::Property::Items,
          ui::Property::ListIndex, ui::Property::Checked, ui::Property::Value, ui::Property::Panels,
          ui::Property::Interval, ui::Property::ToolTip, ui::Property::HorizontalExtent,
          ui::Property::Look}) {
        onModelChanged(property);
    }
    // Hidden controls start hidden; visible ones appear with their window.
    if (!control_.visible()) onModelChanged(ui::Property::Visible);
}

void ControlBinding::onModelChanged(ui::Property property, int index) {
    // widget_ is a QPointer and reads null once the widget is destroyed, so notifications that
    // arrive later are dropped.
    if (!widget_ || detached_) return;
    const QSignalBlocker blocker(widget_);
    // The outer value is restored afterwards. A notification nested inside a refresh therefore
    // leaves quiet() true until the outermost copy ends.
    const bool outer = fromModel_;
    fromModel_ = true;
    if (ui::isItemChange(property)) {
        refreshItem(property, index);
    } else {
        refresh(property);
    }
    fromModel_ = outer;
}

// The default ignores which item changed and refills the whole list through the Items refresh.
void ControlBinding::refreshItem(ui::Property, int) {
    refresh(ui::Property::Items);
}

void ControlBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Enabled:
            widget_->setEnabled(control_.enabled());
            break;
        case ui::Property::Visible:
            widget_->setVisible(control_.visible());
            break;
        case ui::Property::ToolTip:
            widget_->setToolTip(toQt(control_.toolTip()));
            break;
        case ui::Property::Repaint:
            widget_->repaint();
            break;
        case ui::Property::ZOrder:
            widget_->raise();
            break;
        case ui::Property::Look:
            // Only a control the skin gave a look takes a style sheet; the others keep whatever
            // their view set.
            if (control_.look() || !widget_->styleSheet().isEmpty()) {
                widget_->setStyleSheet(controlStyleSheet(control_.look().get(), control_.kind(),
                                                         desktopIsDark()));
            }
            break;
        default:
            break;
    }
}

}  // namespace fw::qt
