#include "shell/splash.h"

namespace fw::shell {

void ShowSplash(ui::Platform&, const std::string&) {}
void CloseSplash(ui::Platform&) {}

}  // namespace fw::shell
