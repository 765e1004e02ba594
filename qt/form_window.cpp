/*
 * Builds and runs one form's window. make creates each control's widget, QAction or timer on first
 * request, binds it with the matching binding class and records it in a per-kind map, so later
 * calls return what exists. FormWindow chains onto the form's onFormChanged observer and mirrors
 * the title, look and visibility from the model. It routes the close box to the model. Views call
 * make for each control they place, then makeRest for the leftovers. The destructor restores the
 * observer and detaches every binding before the window goes.
 */
#include "qt/form_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"
#include "qt/skin_style.h"

namespace fw::qt {
namespace {

// A member of a control array gets its index as a suffix: name "Option" with index 2 becomes
// "Option_2". An index below 0 means the control is not in an array.
QString nameOf(const ui::Control& control) {
    return control.index() < 0 ? toQt(control.name())
                               : toQt(control.name()) + QStringLiteral("_%1").arg(control.index());
}

// Binds and copies the model in; the binding is a child of the widget and ends with it.
template <typename Binding, typename Widget>
Widget* bind(ui::Control& control, Widget* widget) {
    (new Binding(control, widget))->refreshAll();
    return widget;
}

// True when `widget` is an item of `layout` or of a layout nested in it.
bool holds(QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return true;
        // Only nested layouts are searched, not layouts belonging to child widgets; laidOut asks
        // the widget's own parent's layout, which is the one that would hold it.
        if (QLayout* inner = item->layout(); inner != nullptr && holds(inner, widget)) return true;
    }
    return false;
}

bool laidOut(const QWidget* widget) {
    if (widget->isWindow()) return true;  // popup menus: shown where they are opened
    QWidget* parent = widget->parentWidget();
    // A widget with no parent, whose parent has no layout, or which is not in that layout counts
    // as unplaced.
    return parent != nullptr && parent->layout() != nullptr && holds(parent->layout(), widget);
}

// Two auto-repeating 18x12 arrow buttons stacked with no margins or spacing in a plain container.
// The UpDownBinding gets the container as its widget, plus both buttons.
QWidget* makeUpDown(ui::Control& control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (auto* arrow : {up, down}) {
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(18, 12);
        layout->addWidget(arrow);
    }
    (new UpDownBinding(control, box, up, down))->refreshAll();
    return box;
}

}  // namespace

std::unique_ptr<QWidget> makeDialogWindow() {
    return std::make_unique<QWidget>(nullptr, Qt::Dialog);
}

FormWindow::FormWindow(ui::Form& form, std::unique_ptr<QWidget> window)
    : form_(form), window_(std::move(window)), previousObserver_(form.onFormChanged) {
    window_->setObjectName(toQt(form.name()));
    window_->setWindowTitle(toQt(form.caption()));
    window_->installEventFilter(this);
    // The previous observer runs first, then this window. Since each destructor reinstates the
    // observer it found, windows on one form must end in the reverse order of their creation.
    form_.onFormChanged = [this](ui::Form& changed) {
        if (previousObserver_) previousObserver_(changed);
        formChanged();
    };
    // The first sync runs before a derived view's constructor has made any widgets. A form that is
    // already visible shows its window while it is still empty.
    formChanged();
}

FormWindow::~FormWindow() {
    form_.onFormChanged = previousObserver_;
    // Detaching first means no signal raised while the window deletes its child widgets, and their
    // bindings, reaches the model.
    for (auto* binding : window_->findChildren<ControlBinding*>()) binding->detach();
    window_->removeEventFilter(this);
    window_.reset();
}

void FormWindow::formChanged() {
    // A skinned window shows its skin title where the desktop draws the title.
    window_->setWindowTitle(toQt(form_.title().empty() ? form_.caption() : form_.title()));
    // Looks are compared by pointer, so the style sheet is rebuilt only when the form holds a
    // different look object. WA_StyledBackground lets the plain window paint the sheet's
    // background.
    if (form_.look() != look_) {
        look_ = form_.look();
        window_->setAttribute(Qt::WA_StyledBackground, look_ != nullptr);
        window_->setStyleSheet(
            windowStyleSheet(look_.get(), desktopIsDark(), window_->objectName()));
    }
    // Only an actual change of visibility shows or hides the window, so hidden is emitted once per
    // hide.
    if (form_.visible() == window_->isVisible()) return;
    if (form_.visible()) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    } else {
        window_->hide();
        emit hidden();
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get() && event->type() == QEvent::Close) {
        // The close box asks the model; the window goes only when the model hides it.
        event->ignore();
        form_.closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* FormWindow::widgetFor(const ui::Control& control) const {
    auto it = widgets_.find(&control);
    // The map holds QPointers, so a widget destroyed since it was made yields null here.
    return it == widgets_.end() ? nullptr : it->second.data();
}

QWidget* FormWindow::widgetFor(const std::string& name, int index) const {
    const ui::Control* control = form_.find(name, index);
    return control == nullptr ? nullptr : widgetFor(*control);
}

QMenu* FormWindow::menuFor(const ui::Control& menu) const {
    return qobject_cast<QMenu*>(widgetFor(menu));
}

QAction* FormWindow::actionFor(const ui::Control& item) const {
    auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second.data();
}

QTimer* FormWindow::timerFor(const ui::Control& timer) const {
    auto it = timers_.find(&timer);
    return it == timers_.end() ? nullptr : &it->second->timer();
}

bool FormWindow::shows(const ui::Control& control) const {
    return widgetFor(control) != nullptr || actionFor(control) != nullptr ||
           timers_.count(&control) != 0;
}

std::vector<const ui::Control*> FormWindow::unplaced() const {
    // This starts from the controls makeRest placed and adds each made widget that sits in no
    // layout; the find keeps a control from appearing twice.
    std::vector<const ui::Control*> found = placedByRest_;
    for (const auto& control : form_.controls()) {
        const QWidget* widget = widgetFor(*control);
        if (widget != nullptr && !laidOut(widget) &&
            std::find(found.begin(), found.end(), control.get()) == found.end()) {
            found.push_back(control.get());
        }
    }
    return found;
}

QAction* FormWindow::makeAction(ui::Control& control) {
    QWidget* owner = nullptr;
    // The container is made first so that its menu or toolbar exists to own the action. A
    // container with no widget, such as a timer, leaves the action owned by the window.
    if (ui::Control* container = control.container()) {
        make(*container, window_.get());
        owner = widgetFor(*container);
    }
    if (owner == nullptr) owner = window_.get();
    auto* action = new QAction(owner);
    action->setObjectName(nameOf(control));
    new ActionBinding(control, action);
    owner->addAction(action);
    actions_[&control] = action;
    return action;
}

QWidget* FormWindow::make(const std::string& name, QWidget* parent, int index) {
    ui::Control* control = form_.find(name, index);
    return control == nullptr ? nullptr : make(*control, parent);
}

QWidget* FormWindow::make(ui::Control& control, QWidget* parent) {
    if (QWidget* made = widgetFor(control)) return made;
    // Controls already made as actions or timers, or known to have no widget, return null without
    // being made again.
    if (actions_.count(&control) || timers_.count(&control) || noWidget_.count(&control)) {
        return nullptr;
    }
    using K = ui::ControlKind;
    const ui::Control* container = control.container();
    const bool inToolBar = container != nullptr && container->kind() == K::ToolBar;
    const bool inMenu = container != nullptr && container->kind() == K::Menu;
    // Menu items anywhere, any control inside a menu, and buttons inside a toolbar become actions
    // instead of widgets.
    if (control.kind() == K::MenuItem || inMenu || (control.kind() == K::Button && inToolBar)) {
        makeAction(control);
        return nullptr;
    }
    QWidget* widget = nullptr;
    switch (control.kind()) {
        case K::Button:
            widget = bind<ButtonBinding>(control, new QPushButton(parent));
            break;
        case K::OptionButton:
            widget = bind<ButtonBinding>(control, new QRadioButton(parent));
            break;
        case K::CheckBox:
            widget = bind<ButtonBinding>(control, new QCheckBox(parent));
            break;
        case K::Frame:
            // A frame with neither caption nor language key only holds other controls (the
            // stacked option frames): it gets no border of its own.
            if (control.text().empty() && control.tag().empty()) {
                widget = bind<FrameBinding>(control, new QFrame(parent));
            } else {
                widget = bind<FrameBinding>(control, new QGroupBox(parent));
            }
            break;
        case K::Label:
        case K::SkinLabel:
        case K::LinkLabel:
            widget = bind<LabelBinding>(control, new QLabel(parent));
            break;
        case K::TextBox:
            widget = bind<TextBoxBinding>(control, new QLineEdit(parent));
            break;
        case K::ListBox:
        case K::ListView:
            widget = bind<ListBinding>(control, new QListWidget(parent));
            break;
        case K::ComboEdit:
        case K::ComboList:
        case K::ImageCombo:
            widget = bind<ComboBinding>(control, new QComboBox(parent));
            break;
        case K::Slider:
            widget = bind<SliderBinding>(control, new QSlider(Qt::Horizontal, parent));
            break;
        case K::UpDown:
            widget = makeUpDown(control, parent);
            break;
        case K::StatusBar:
            widget = bind<StatusBarBinding>(control, new QStatusBar(parent));
            break;
        case K::ProgressBar:
            widget = bind<ProgressBinding>(control, new QProgressBar(parent));
            break;
        case K::Menu: {
            // The menu is owned by the window whatever parent was passed. It is recorded in
            // widgets_ so menuFor finds it, and null is returned so no caller lays it out.
            auto* menu = new QMenu(window_.get());
            menu->setObjectName(nameOf(control));
            widgets_[&control] = menu;
            bind<MenuBinding>(control, menu);
            return nullptr;  // opened by Platform::popupMenu, never laid out
        }
        case K::ToolBar:
            widget = bind<ControlBinding>(control, new QToolBar(parent));
            break;
        case K::VideoView: {
            // The preview area; the extraction window paints the picture into it.
            auto* area = new QFrame(parent);
            area->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            area->setAutoFillBackground(true);
            area->setStyleSheet(QStringLiteral("background: black;"));
            area->setMinimumSize(160, 120);
            widget = bind<ControlBinding>(control, area);
            break;
        }
        case K::Timer: {
            // The timer is recorded only in timers_, so widgetFor returns null for it while
            // shows() is true.
            auto* timer = new TimerBinding(control, window_.get());
            timer->refreshAll();
            timers_[&control] = timer;
            return nullptr;
        }
        case K::MenuItem:  // made as actions above
        case K::Invisible:
            // Recording the control in noWidget_ makes later make and makeRest calls skip it.
            noWidget_[&control] = true;
            return nullptr;
    }
    // Each case that breaks out of the switch has set widget.
    widget->setObjectName(nameOf(control));
    widgets_[&control] = widget;
    return widget;
}

void FormWindow::makeRest(QBoxLayout* rest) {
    // Controls are taken in the form's control order. A control listed before its frame finds no
    // frame widget yet and goes to rest.
    for (const auto& owned : form_.controls()) {
        ui::Control& control = *owned;
        if (shows(control) || noWidget_.count(&control)) continue;
        QWidget* frame = control.container() ? widgetFor(*control.container()) : nullptr;
        auto* frameLayout = frame ? qobject_cast<QBoxLayout*>(frame->layout()) : nullptr;
        QBoxLayout* into = frameLayout ? frameLayout : rest;
        // The widget is parented to the frame when it goes into the frame's box layout, otherwise
        // to the widget that holds rest.
        QWidget* widget = make(control, frameLayout ? frame : rest->parentWidget());
        // Menus, menu items, toolbar buttons and timers take no place in a layout.
        if (widget == nullptr) continue;
        placedByRest_.push_back(&control);
        // A frame made here gets an empty vertical layout, so controls later in the order that sit
        // in it land inside it.
        if (control.kind() == ui::ControlKind::Frame) new QVBoxLayout(widget);
        into->addWidget(widget);
    }
}

}  // namespace fw::qt
