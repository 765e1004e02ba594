#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/control.h"

namespace fw::qt {

// Keeps one widget in step with one control model, both ways. The binding lives as a child of its
// widget, so it ends with the widget; it stops listening to the control when it ends, which means
// the widgets of a window must go before the window's model does.
class ControlBinding : public QObject {
    Q_OBJECT
  public:
    ControlBinding(ui::Control& control, QWidget* widget);
    ~ControlBinding() override;

    ui::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }

    // Copies the whole model state into the widget (used once after construction).
    void refreshAll();
    // Stops both directions for good; the window calls it before its widgets go, so that
    // signals raised while Qt tears widgets down never reach the model.
    void detach();

  protected:
    // Copies one property of the model into the widget; called with the widget's signals blocked
    // so that a model change never comes back as a user event.
    virtual void refresh(ui::Property property);
    // Copies one item change of a list (ui::isItemChange) at `index` (-1: not one item). Widgets
    // that keep no items of their own step by step copy the whole list again.
    virtual void refreshItem(ui::Property property, int index);
    // True while the model is being copied into the widget, or after detach: user-event
    // handlers then do nothing.
    bool quiet() const { return fromModel_ || detached_; }

  private:
    void onModelChanged(ui::Property property, int index = -1);

    ui::Control& control_;
    QPointer<QWidget> widget_;
    int subscription_ = 0;
    bool fromModel_ = false;
    bool detached_ = false;
};

}  // namespace fw::qt
