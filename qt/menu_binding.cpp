#include <QAction>
#include <QMenu>
#include <QPointer>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"
#include "qt/skin_style.h"

namespace fw::qt {

MenuBinding::MenuBinding(ui::Control& control, QMenu* menu)
    : ControlBinding(control, menu), menu_(menu) {}

void MenuBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Caption:
            menu_->setTitle(toQt(control().text()));
            break;
        case ui::Property::Enabled:
            menu_->setEnabled(control().enabled());
            break;
        default:
            // A popup menu is shown only when asked for; visibility does not open it.
            break;
    }
}

ActionBinding::ActionBinding(ui::Control& control, QAction* action)
    : QObject(action), control_(control), action_(action) {
    subscription_ = control_.subscribe([this](ui::Control&, ui::Property, int) { refresh(); });
    connect(action, &QAction::triggered, this, [this] { control_.click(); });
    refresh();
}

ActionBinding::~ActionBinding() {
    control_.unsubscribe(subscription_);
}

void ActionBinding::refresh() {
    const QSignalBlocker blocker(action_);
    action_->setText(toQt(control_.text()));
    action_->setEnabled(control_.enabled());
    action_->setVisible(control_.visible());
    action_->setToolTip(toQt(control_.toolTip().empty() ? control_.text() : control_.toolTip()));
    // A toolbar button's picture comes from the skin; without one the view's stands.
    const QIcon picture = lookIcon(control_.look().get());
    if (!picture.isNull()) action_->setIcon(picture);
}

}  // namespace fw::qt
