#pragma once

#include <functional>
#include <string>

namespace fw::shell {

// What the main window's toolbar buttons do; a command left empty does nothing.
struct ToolbarCommands {
    std::function<void()> add;         // the source list's add-files routine
    std::function<void()> remove;      // what the context menu's "Remove Item" does
    std::function<bool()> hasSources;  // the source list holds at least one entry
    std::function<void()> convert;     // a click on cmdConvert
    std::function<void()> decompile;   // a click on cmdDecompile
    std::function<void()> help;        // opens the help
    std::function<void()> about;       // the About box, modally
};

// The skin's button-clicked event: runs the command of the button named `name` (compared
// exactly) unless `buttonsEnabled` is false (start-up, a conversion run). "Remove" with an empty
// source list and names outside the table do nothing. True when a command ran.
bool DispatchSkinButton(const std::string& name, bool buttonsEnabled,
                        const ToolbarCommands& commands);

}  // namespace fw::shell
