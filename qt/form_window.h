#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/form.h"

class QAction;
class QBoxLayout;
class QMenu;
class QTimer;

namespace fw::qt {

class TimerBinding;

// One window of the program: the top-level widget that shows a form model, the widgets of the
// form's controls and their bindings. It shows and hides the window as the model's visibility
// says and hands the close box to the model (Form::closeRequested), which decides what closing
// means. Views derive from it and lay the widgets out; the window must end before its form.
class FormWindow : public QObject {
    Q_OBJECT
  public:
    FormWindow(ui::Form& form, std::unique_ptr<QWidget> window);
    ~FormWindow() override;

    ui::Form& form() const { return form_; }
    QWidget* window() const { return window_.get(); }

    // The widget that shows the control, or none (work lists, timers, menu items).
    QWidget* widgetFor(const ui::Control& control) const;
    QWidget* widgetFor(const std::string& name, int index = -1) const;
    QMenu* menuFor(const ui::Control& menu) const;
    QAction* actionFor(const ui::Control& item) const;  // menu items and toolbar buttons
    QTimer* timerFor(const ui::Control& timer) const;
    // True when the control has its widget, action or timer.
    bool shows(const ui::Control& control) const;
    // The controls whose widgets the view did not place itself: those it left for makeRest
    // (which puts them at the end of the window or of their frame) and those it made but put in
    // no layout (which float over the others). A designed view places every control of its
    // form, so a control here is one the model gained without its view giving it a place.
    std::vector<const ui::Control*> unplaced() const;

  signals:
    // The model hid the window (a modal showing ends here).
    void hidden();

  protected:
    // Makes the widget of a control as a child of `parent` and binds it; returns the existing
    // one when it was made before. Menus, menu items, toolbar buttons, timers and work lists get
    // no place in a layout: the result is null for them.
    QWidget* make(ui::Control& control, QWidget* parent);
    // The same by name; null when the form has no such control.
    QWidget* make(const std::string& name, QWidget* parent, int index = -1);
    // Makes every control not made yet: inside its frame's widget when the frame has a layout,
    // else appended to `rest`, and lists it in unplaced(). Keeps a window complete when its
    // model gains controls that the view does not place.
    void makeRest(QBoxLayout* rest);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void formChanged();
    QAction* makeAction(ui::Control& control);

    ui::Form& form_;
    std::unique_ptr<QWidget> window_;
    ui::Form::Observer previousObserver_;
    std::shared_ptr<const ui::Look> look_;  // the look the window's style sheet shows
    std::map<const ui::Control*, QPointer<QWidget>> widgets_;
    std::map<const ui::Control*, QPointer<QAction>> actions_;
    std::map<const ui::Control*, TimerBinding*> timers_;
    std::map<const ui::Control*, bool> noWidget_;
    std::vector<const ui::Control*> placedByRest_;
};

// A top-level window for a dialog form. Not a QDialog: Escape must not hide a window behind its
// model's back; what Escape does is the view's choice.
std::unique_ptr<QWidget> makeDialogWindow();

// A window for a form that has no view of its own: every control in the control order, frames
// as group boxes, a label and the field after it on one line, an up-down beside its box.
class GenericFormWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit GenericFormWindow(ui::Form& form);
};

}  // namespace fw::qt
