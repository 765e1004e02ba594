#include <QPointer>

#include "qt/control_bindings.h"

namespace fw::qt {

TimerBinding::TimerBinding(ui::Control& control, QWidget* window)
    : ControlBinding(control, window) {
    connect(&timer_, &QTimer::timeout, this, &TimerBinding::fire);
}

void TimerBinding::fire() {
    // A tick that lets events run (doEvents) must not start the next tick inside itself.
    if (ticking_ || quiet()) return;
    ticking_ = true;
    QPointer<TimerBinding> self(this);
    control().tick();
    if (self) ticking_ = false;
}

void TimerBinding::refresh(ui::Property property) {
    // The timer has no widget: enabled and interval drive the QTimer, nothing touches the window.
    const bool on = control().enabled() && control().interval() > 0;
    switch (property) {
        case ui::Property::Enabled:
            if (!on) {
                timer_.stop();
            } else if (!timer_.isActive()) {
                timer_.start(control().interval());
            }
            break;
        case ui::Property::Interval:
            // A new interval starts the count afresh.
            if (on) {
                timer_.start(control().interval());
            } else {
                timer_.stop();
            }
            break;
        default:
            break;
    }
}

}  // namespace fw::qt
