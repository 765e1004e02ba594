/*
 * Models a window: each setter skips an unchanged value, else notifies onFormChanged. show runs
 * load first, and unload asks Form_QueryUnload before hiding and running Form_Unload. Controls are
 * owned in order added, each given callbacks to uncheck its container's other option buttons or
 * bring itself to the front of its stack group.
 */
#include "ui/form.h"

#include <stdexcept>

namespace fw::ui {

Form::Form(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {}

void Form::setCaption(const std::string& caption) {
    // Equal values return early so observers hear only real changes.
    if (caption == caption_) return;
    caption_ = caption;
    if (onFormChanged) onFormChanged(*this);
}

void Form::setLook(std::shared_ptr<const Look> look) {
    if (look == look_) return;
    look_ = std::move(look);
    if (onFormChanged) onFormChanged(*this);
}

void Form::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    if (onFormChanged) onFormChanged(*this);
}

void Form::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (onFormChanged) onFormChanged(*this);
}

bool Form::load() {
    if (loaded_) return true;
    const bool loaded = Form_Load();
    // Overwrites any loaded mark Form_Load set itself, so a failed load leaves the window
    // unloaded.
    loaded_ = loaded;
    if (!loaded) setVisible(false);
    return loaded;
}

bool Form::show() {
    if (!load()) return false;
    setVisible(true);
    Form_Activate();
    // The load or Form_Activate may have closed the window, so the state is read again.
    return loaded_ && visible_;
}

bool Form::unload(UnloadMode mode) {
    if (!loaded_) return true;
    if (!Form_QueryUnload(mode)) return false;
    setVisible(false);
    Form_Unload();
    // Marked unloaded only after Form_Unload, so that hook still sees a loaded window.
    loaded_ = false;
    return true;
}

Control& Form::add(std::string name, ControlKind kind, std::string caption, std::string tag,
                   Control* container, int index) {
    auto control = std::make_unique<Control>(std::move(name), kind, std::move(caption),
                                             std::move(tag), container, index);
    // The lambdas hold this, so controls must not outlive their form.
    control->groupChosen = [this](Control& c) { chooseInGroup(c); };
    control->groupFront = [this](Control& c) { showInStack(c); };
    controls_.push_back(std::move(control));
    return *controls_.back();
}

Control* Form::find(const std::string& name, int index) const {
    for (const auto& c : controls_) {
        if (c->name() == name && c->index() == index) return c.get();
    }
    return nullptr;
}

Control& Form::control(const std::string& name, int index) const {
    if (Control* c = find(name, index)) return *c;
    throw std::out_of_range(name_ + " has no control " + name);
}

void Form::chooseInGroup(Control& chosen) {
    for (const auto& c : controls_) {
        if (c.get() != &chosen && c->kind() == ControlKind::OptionButton &&
            c->container() == chosen.container()) {
            c->setChecked(false);
        }
    }
}

void Form::showInStack(Control& front) {
    // An empty name would otherwise match every ungrouped control and hide them all.
    if (front.stackGroup.empty()) return;
    for (const auto& c : controls_) {
        if (c->stackGroup == front.stackGroup) c->setVisible(c.get() == &front);
    }
}

}  // namespace fw::ui
