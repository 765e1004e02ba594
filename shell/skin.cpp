#include "shell/skin.h"

namespace fw::shell {

void LoadMainSkin(ui::Form&, ui::Platform&, const std::string&) {}

}  // namespace fw::shell
