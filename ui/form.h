#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/look.h"

namespace fw::ui {

// Why a window is asked to unload; Form_QueryUnload is told.
enum class UnloadMode {
    CloseBox,       // the user closed the window: close box, system menu, window manager
    Code,           // the program's own code unloads it
    SessionEnding,  // the desktop session is ending: log-off, shutdown, a termination signal
    ProgramEnding,  // the main window is unloading every other window before the program ends
};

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
    // The skin's look for the window and the text of its skin title ("" when none: the caption
    // stands).
    const std::shared_ptr<const Look>& look() const { return look_; }
    void setLook(std::shared_ptr<const Look> look);
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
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

    // Told when the caption, the visibility, the look or the title changes.
    Observer onFormChanged;

    // ---- lifecycle ----
    // Loads the window when it is not loaded: Form_Load runs. A window that cannot load
    // (Form_Load returned false) stays unloaded and hidden; the caller sees false and must not
    // use it further.
    bool load();
    // The model's part of showing the window, for the platform's showModal: loads it when needed,
    // makes it visible and raises Form_Activate. False when the window is not showing afterwards
    // (its load failed, or its load or activation closed it); the platform then returns at once.
    bool show();
    // Asks Form_QueryUnload whether the window may go; unless it refused, hides the window (which
    // ends a modal showing), runs Form_Unload and marks it unloaded. True when the window is
    // unloaded afterwards, also when it was not loaded.
    bool unload(UnloadMode mode);

    // The window's close box. By default it unloads the window; a model may decide otherwise.
    virtual void closeRequested() { unload(UnloadMode::CloseBox); }

    // Puts the chosen language's texts into the window's controls, with the captions that depend
    // on the window's state. Windows that take texts from the language files override it, so a
    // change of language can re-label every loaded window through the program's window list.
    virtual void applyLanguage() {}

    // The window's own lifecycle events. Form_Load may mark the window loaded itself (so that
    // its load can refer to it) and returns false when the window cannot load; Form_Activate runs
    // on every showing; Form_QueryUnload returns false to refuse the unload; Form_Unload releases
    // what the load made.
    virtual bool Form_Load() { return true; }
    virtual void Form_Activate() {}
    virtual bool Form_QueryUnload(UnloadMode /*mode*/) { return true; }
    virtual void Form_Unload() {}

private:
    void chooseInGroup(Control& chosen);
    void showInStack(Control& front);

    std::string name_;
    std::string caption_;
    std::string title_;
    std::shared_ptr<const Look> look_;
    bool visible_ = false;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace fw::ui
