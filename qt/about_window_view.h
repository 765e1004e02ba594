#pragma once

#include "qt/form_window.h"

namespace fw::qt {

// The About box: the program's picture and title beside its version, the legal warning, the web
// address, and System Info and OK at the bottom.
class AboutWindowView : public FormWindow {
    Q_OBJECT
  public:
    explicit AboutWindowView(ui::Form& frmAbout);
};

}  // namespace fw::qt
