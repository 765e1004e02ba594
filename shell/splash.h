#pragma once

#include <string>

#include "ui/platform.h"

namespace fw::shell {

// The start-up splash picture: shown before the long start-up work, closed when it is done. A
// missing or unreadable picture shows nothing and never stops the start.
void ShowSplash(ui::Platform& platform, const std::string& splashFile);
void CloseSplash(ui::Platform& platform);

}  // namespace fw::shell
