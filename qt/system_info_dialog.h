#pragma once

#include <QString>
#include <QWidget>

namespace fw::qt {

// The facts a bug report needs, one "name: value" line each: the program's version, the
// operating system, Qt (built with and running), `videoLibraries` (the video component's
// libraries, as the program was built with them), the processor, the memory and the screens.
QString systemFacts(const QString& videoLibraries);

// A window of our own that shows systemFacts with a Copy button (to the clipboard) and Close.
void showSystemFacts(QWidget* parent, const QString& videoLibraries);

// The desktop's own system information tool when one is installed, by its program name on the
// PATH; "" when there is none.
QString desktopSystemInformationTool();

}  // namespace fw::qt
