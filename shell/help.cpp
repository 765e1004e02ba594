/*
 * Builds the path of the help beside the program and opens it: on Windows the compiled help
 * through its associated program, elsewhere the HTML help as a file URL in the browser.
 */
#include "shell/help.h"

#include "common/path.h"

namespace fw::shell {

namespace {
#ifdef _WIN32
constexpr bool kCompiledHelp = true;
#else
constexpr bool kCompiledHelp = false;
#endif
}  // namespace

std::string HelpPath(const std::string& programFolder, bool compiledHelp) {
    std::string relative = compiledHelp ? kHelpFile : kHtmlHelpFile;
    if (common::kNativeSeparator != '/') {
        // Relative paths are written with '/' and turned into the native separator, so
        // "help/index.html" becomes "help\index.html" on Windows.
        for (char& c : relative) {
            if (c == '/') c = common::kNativeSeparator;
        }
    }
    return programFolder + common::kNativeSeparator + relative;
}

void OpenHelp(ui::Platform& platform, const std::string& programFolder) {
    const std::string path = HelpPath(programFolder, kCompiledHelp);
    if (kCompiledHelp) {
        platform.openDocument(path);
    } else {
        // A file URL, so the browser opens it, not the desktop's HTML editor.
        std::string url = "file://";
        if (!path.empty() && path[0] != '/') url += '/';
        // Only space, '#' (which would start a fragment) and '%' (so it is not read as an escape)
        // are percent-encoded.
        for (char c : path) {
            if (c == ' ') {
                url += "%20";
            } else if (c == '#') {
                url += "%23";
            } else if (c == '%') {
                url += "%25";
            } else {
                url += c == '\\' ? '/' : c;
            }
        }
        platform.openUrl(url);
    }
}

}  // namespace fw::shell
