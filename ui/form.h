#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"

namespace fw::ui {

// A window as a model: its name (the language section), caption, visibility and its controls in
// the window's control order (the order the language and skin walks visit them).
class Form {
public:
    using Observer = std::function<void(Form&)>;

    Form(std::string name, std::string caption);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    bool visible() const { return visible_; }
    void setVisible(bool visible);  // the shell shows or hides the window
    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    // Adds a control at the end of the control order and returns it.
    Control& add(std::string name, ControlKind kind, std::string caption = {},
                 std::string tag = {}, Control* container = nullptr, int index = -1);

    // The control of that name (and array index); throws std::out_of_range when there is none.
    Control& control(const std::string& name, int index = -1) const;
    Control* find(const std::string& name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // Told when the caption or the visibility changes.
    Observer onFormChanged;

    // The window's close box; the model decides what closing means.
    virtual void closeRequested() {}

private:
    void chooseInGroup(Control& chosen);
    void showInStack(Control& front);

    std::string name_;
    std::string caption_;
    bool visible_ = false;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace fw::ui
