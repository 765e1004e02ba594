#pragma once

#include <string>

#include "ui/form.h"
#include "ui/platform.h"

namespace fw::shell {

// The main window's skin: load the skin file and give the window the skin's main look.
// The skin itself is not drawn yet; start-up calls this at its place in the order.
void LoadMainSkin(ui::Form& window, ui::Platform& platform, const std::string& skinFile);

}  // namespace fw::shell
