#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/look.h"

namespace fw::shell {

// A skin file, FWSkin.skn: plain UTF-8 text that a designer edits by hand.
//
//   ; a comment (also "#"); blank lines are ignored
//   [Skin]                      the first section: what the file is
//   Format = 1
//   Name = Framewright Daylight
//   [Colours]                   named colours: "light desktop, dark desktop" or one for both
//   Face = #f4f6fa, #23272e
//   [Look Small Form]           a named look: the windows' and controls' looks
//   Background = Face           a colour: #rgb, #rrggbb, or a name from [Colours]
//   [Button Add]                a toolbar button of the main window
//   Picture = add.png           a file beside the skin file
//
// Properties: the colours Background, Text, Border, Hover, Pressed, Accent; the sizes Radius
// and Padding (pixels, 0 to 64); Bold (yes/no); Picture; Tip (any text). Section and property
// names are matched without regard to case; a look's own name keeps its spelling.
inline constexpr int kSkinFormat = 1;

// One thing wrong with a skin file, by its line (0: the file as a whole).
struct SkinProblem {
    int line = 0;
    std::string text;
};

// What a skin file gave. A file that cannot be read or is not a skin file of this format gives no
// looks and says why; a line that is wrong is left out and named, and the rest of the file stands.
struct SkinFile {
    bool usable = false;
    std::string name;
    std::map<std::string, std::shared_ptr<const ui::Look>> looks;    // [Look ...] by name
    std::map<std::string, std::shared_ptr<const ui::Look>> buttons;  // [Button ...] by name
    std::vector<SkinProblem> problems;

    // The look or button of that name (exact spelling), or none.
    std::shared_ptr<const ui::Look> look(const std::string& name) const;
    std::shared_ptr<const ui::Look> button(const std::string& name) const;
};

// Reads the text of a skin file; pictures are looked for in `folder`.
SkinFile ParseSkin(std::string_view text, const std::string& folder);
// Reads the skin file at `path`.
SkinFile ReadSkinFile(const std::string& path);

// The looks and toolbar buttons the program asks a skin for; a skin without one of them says so
// among its problems, and what would take that look keeps the desktop's plain one.
inline constexpr const char* kMainLook = "Main";
inline constexpr const char* kDialogLook = "Small Form";
const std::vector<std::string>& RequiredLooks();
const std::vector<std::string>& ToolbarButtons();

}  // namespace fw::shell
