#pragma once

#include <QIcon>
#include <QString>

#include "ui/control.h"
#include "ui/look.h"

class QWidget;

namespace fw::qt {

// The skin drawn by Qt: a look becomes a style sheet for its widget (never drawing of our own),
// and a toolbar button's picture its icon. Colours follow the desktop: a dark window colour in
// the application's palette takes the looks' dark values.
bool desktopIsDark();

// The style sheet of a control of `kind` with `look`; "" for no look.
QString controlStyleSheet(const ui::Look* look, ui::ControlKind kind, bool dark);
// The style sheet of the window named `objectName` with `look`: its background and text, its
// labels, the toolbar's band and buttons, the progress bar's fill.
QString windowStyleSheet(const ui::Look* look, bool dark, const QString& objectName);
// The picture of a toolbar button's look, or a null icon.
QIcon lookIcon(const ui::Look* look);

}  // namespace fw::qt
