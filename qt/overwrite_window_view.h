#pragma once

#include "qt/form_window.h"

namespace fw::qt {

// The existing-output dialog: the prompt, the list of names the user renames in place, and
// Ok, Overwrite and Cancel.
class OverwriteWindowView : public FormWindow {
    Q_OBJECT
  public:
    explicit OverwriteWindowView(ui::Form& frmOverWrite);
};

}  // namespace fw::qt
