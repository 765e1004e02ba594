#pragma once

// The source list's rules that do not depend on the main window: which dropped files are taken,
// how an entry is measured for the list's horizontal extent, and removals that keep the planned
// outputs index-parallel to the sources.

#include <string>

#include "common/path.h"
#include "ui/control.h"
#include "ui/platform.h"

namespace fw::sources {

inline constexpr const char* kOpenDialogTitle = "Open Input AVI File";
inline constexpr const char* kOpenDialogFilter =
    "All Supported files (*.avi;*.mpg;*.mpeg;*.wmv;*.asf)|*.avi;*.mpg;*.mpeg;*.wmv;*.asf|"
    "AVI Files (*.avi)|*.avi|Mpeg files (*.mpg, *.mpeg)|*.mpg;*.mpeg|"
    "Windows Media files (*.wmv,*.asf)|*.wmv;*.asf";
// What the open dialog cancelled gives instead of file names.
inline constexpr const char* kDialogCancelled = "Error";

// A source path as the list keeps it: every doubled separator folded into one (a file of a root
// folder comes from the dialog as the root, a separator and its name). With the backslash as the
// separator, a network path (\\server\share\clip.avi) keeps the two backslashes that start it,
// without which it would name no file.
std::string SourcePath(const std::string& path, char separator = common::kNativeSeparator);

// Whether a dropped file's extension, in lower case, is one of avi, mpg, mpeg, wmv, asf.
bool IsSourceExtension(const std::string& path, char separator = common::kNativeSeparator);

// True when `path` is an existing folder (a link to one counts).
bool IsFolder(const std::string& path);

// True when some entry of `list` equals `path` exactly (letter case counts).
bool IsInList(const ui::Control& list, const std::string& path);

// Appends `text` to `target` and widens the horizontal extent of `measured` (the source list,
// whose font measures) to the text's width plus a vertical scroll bar's when that is wider than
// what was measured so far. Returns the new entry's index.
int AddItemWithExtent(ui::Platform& platform, ui::Control& target, ui::Control& measured,
                      const std::string& text);

// Removes the selected sources, and the planned output of the same index where there is one,
// from the last entry down so that the indexes still to visit stay valid.
void RemoveSelectedSources(ui::Control& sources, ui::Control& outputs);
// Removes every source, and the planned output of the same index where there is one.
void RemoveAllSources(ui::Control& sources, ui::Control& outputs);

}  // namespace fw::sources
