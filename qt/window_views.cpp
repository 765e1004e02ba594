#include "qt/window_views.h"

#include "app/program.h"
#include "qt/about_window_view.h"
#include "qt/decompile_window_view.h"
#include "qt/main_window_view.h"
#include "qt/overwrite_window_view.h"
#include "qt/qt_platform.h"
#include "qt/settings_window_view.h"

namespace fw::qt {
namespace {

struct WindowView {
    const char* form;
    std::unique_ptr<FormWindow> (*make)(ui::Form&);
};

template <typename View>
std::unique_ptr<FormWindow> make(ui::Form& form) {
    return std::make_unique<View>(form);
}

// Which view shows which form, by the form's name: a window with a view of its own is one line
// here.
constexpr WindowView kWindowViews[] = {
    {"frmMain", make<MainWindowView>},
    {"frmSettings", make<SettingsWindowView>},
    {"frmOverWrite", make<OverwriteWindowView>},
    {"frmDecompile", make<DecompileWindowView>},
    {"frmAbout", make<AboutWindowView>},
};

std::unique_ptr<FormWindow> viewFor(ui::Form& form) {
    for (const WindowView& entry : kWindowViews) {
        if (form.name() == entry.form) return entry.make(form);
    }
    return nullptr;
}

}  // namespace

ProgramWindows::ProgramWindows(app::Program& program) {
    std::vector<ui::Form*> forms{&program.frmMain()};
    forms.insert(forms.end(), program.windows().begin(), program.windows().end());
    for (ui::Form* form : forms) {
        if (auto view = viewFor(*form)) views_.push_back(std::move(view));
    }
}

ProgramWindows::ProgramWindows(app::Program& program, QtPlatform& platform)
    : ProgramWindows(program) {
    platform_ = &platform;
    for (const auto& view : views_) platform.addWindow(*view);
}

ProgramWindows::~ProgramWindows() {
    if (platform_ != nullptr) {
        // The generic windows the platform made go too: every window goes before its form.
        platform_->releaseWindows();
        for (const auto& view : views_) platform_->removeWindow(*view);
    }
    // In the reverse order of their making, as members and locals would go.
    while (!views_.empty()) views_.pop_back();
}

FormWindow* ProgramWindows::viewOf(const ui::Form& form) const {
    for (const auto& view : views_) {
        if (&view->form() == &form) return view.get();
    }
    return nullptr;
}

}  // namespace fw::qt
