/*
 * Shows the start-up picture only when its file exists; closing it is passed straight to the
 * platform.
 */
#include "shell/splash.h"

#include "common/file_system.h"

namespace fw::shell {

void ShowSplash(ui::Platform& platform, const std::string& splashFile) {
    if (!common::FileSystem().fileExists(splashFile)) return;
    platform.showSplash(splashFile);
}

void CloseSplash(ui::Platform& platform) {
    platform.closeSplash();
}

}  // namespace fw::shell
