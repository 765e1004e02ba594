#pragma once

#include "qt/form_window.h"

namespace fw::qt {

class PreviewArea;

// The extraction window: the file facts, the preview with its slider, view size, Play and Next
// Frame, the export controls and Close. The preview paints the component's preview model of the
// window when it has one.
class DecompileWindowView : public FormWindow {
    Q_OBJECT
  public:
    explicit DecompileWindowView(ui::Form& frmDecompile);

    // The preview's painting area, or none when the window's preview is not the component's.
    PreviewArea* preview() const { return preview_; }

  private:
    PreviewArea* preview_ = nullptr;
};

}  // namespace fw::qt
