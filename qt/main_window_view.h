#pragma once

#include "qt/form_window.h"

namespace fw::qt {

// The main window: the skin's toolbar on top; the source list with its hint on the left; on the
// right the conversion type with its stacked option frames, the output folder, the settings and
// language frames and the two commands; the progress bar and the status bar at the bottom.
class MainWindowView : public FormWindow {
    Q_OBJECT
  public:
    explicit MainWindowView(ui::Form& frmMain);

  private:
    QWidget* conversionType(QWidget* parent);
    QWidget* outputPath(QWidget* parent);
    void placeAviOptions(QWidget* frame);
    void placeMpegOptions(QWidget* frame);
    void placeCodecRow(QWidget* frame, const char* label, const char* combo);
};

}  // namespace fw::qt
