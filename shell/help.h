#pragma once

#include <string>

#include "ui/platform.h"

namespace fw::shell {

// The help shipped beside the executable: FWhelp.chm opened with its associated program where
// the platform has that format, else the HTML help opened in the desktop's browser. Whether it
// opened is not examined.
inline constexpr const char* kHelpFile = "FWhelp.chm";
inline constexpr const char* kHtmlHelpFile = "help/index.html";

// The help file's path and the way it is opened, for `programFolder`.
std::string HelpPath(const std::string& programFolder, bool compiledHelp);
void OpenHelp(ui::Platform& platform, const std::string& programFolder);

}  // namespace fw::shell
