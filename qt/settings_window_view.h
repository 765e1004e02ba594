#pragma once

#include "qt/form_window.h"

namespace fw::qt {

// The output settings dialog: the conversion limits (audio and video, start and stop position
// with their up-downs), the output resolution (preset and custom width and height) and OK/Cancel.
class SettingsWindowView : public FormWindow {
    Q_OBJECT
  public:
    explicit SettingsWindowView(ui::Form& frmSettings);
};

}  // namespace fw::qt
