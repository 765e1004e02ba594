/*
 * Maps a skin toolbar button's name to its command and runs it. Run turns an empty command into
 * false, so every path reports whether something ran.
 */
#include "shell/toolbar.h"

namespace fw::shell {
namespace {

bool Run(const std::function<void()>& command) {
    if (!command) return false;
    command();
    return true;
}

}  // namespace

bool DispatchSkinButton(const std::string& name, bool buttonsEnabled,
                        const ToolbarCommands& commands) {
    if (!buttonsEnabled) return false;
    if (name == "Add") return Run(commands.add);
    if (name == "Remove") {
        // An empty hasSources counts as no sources, so Remove then runs nothing.
        if (!commands.hasSources || !commands.hasSources()) return false;
        return Run(commands.remove);
    }
    if (name == "Convert") return Run(commands.convert);
    if (name == "Decompiler") return Run(commands.decompile);
    if (name == "Help") return Run(commands.help);
    if (name == "About") return Run(commands.about);
    return false;
}

}  // namespace fw::shell
