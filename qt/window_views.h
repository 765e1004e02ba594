#pragma once

#include <memory>
#include <vector>

#include "qt/form_window.h"

namespace fw::app {
class Program;
}

namespace fw::qt {

class QtPlatform;

// The program's windows: the designed view of each of the program's forms (the main window and
// Program::windows()) that has one, made once; the table in window_views.cpp says which view
// shows which form. With a platform, the views are told to it so that it shows them; a form that
// has no view gets the platform's generic window the first time it is shown. The windows go with
// this object, which must therefore go before the program.
class ProgramWindows {
  public:
    explicit ProgramWindows(app::Program& program);
    ProgramWindows(app::Program& program, QtPlatform& platform);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    const std::vector<std::unique_ptr<FormWindow>>& views() const { return views_; }
    // The view that shows `form`, or none.
    FormWindow* viewOf(const ui::Form& form) const;

  private:
    QtPlatform* platform_ = nullptr;
    std::vector<std::unique_ptr<FormWindow>> views_;
};

}  // namespace fw::qt
