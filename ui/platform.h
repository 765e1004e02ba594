#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace fw::ui {

class Form;

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Exclamation, Critical };
enum class MsgResult { Ok, Yes, No };

// Drive types as the conversion and extraction commands test them (0 unknown, 4 CD-ROM).
enum DriveType { DriveUnknown = 0, DriveRemovable = 1, DriveFixed = 2, DriveRemote = 3, DriveCdRom = 4, DriveRamDisk = 5 };

// The per-user settings store, addressed by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string read(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& defaultValue) = 0;
    virtual void write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
};

// Everything the windows need from the platform goes through here. The Qt shell implements it
// for real; tests implement it with a script.
class Platform {
public:
    virtual ~Platform() = default;

    virtual MsgResult messageBox(const std::string& text, const std::string& title,
                                 MsgButtons buttons, MsgIcon icon,
                                 MsgResult defaultButton = MsgResult::Ok) = 0;
    // Multi-select open dialog; filter as "description|patterns|description|patterns". It opens
    // in `folder` ("" leaves the folder to the platform). Returns the chosen full paths, empty
    // when the user cancelled.
    virtual std::vector<std::string> openFileNames(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& folder = {}) = 0;
    // Folder picker titled `title`; "" when the user cancelled.
    virtual std::string selectFolder(const std::string& title, Form* owner) = 0;
    // Shows `form` modally, owned by `owner`; returns when the form is hidden.
    virtual void showModal(Form& form, Form* owner) = 0;
    // Hides a form (ends its modal showing).
    virtual void hide(Form& form) = 0;
    // Opens `menu` (a Menu control) as a context menu at the mouse position.
    virtual void popupMenu(Control& menu) = 0;
    // Ends the program: no further window events run, and every loop that lets events run sees
    // ending() and stops before it touches anything the windows' unload released.
    virtual void endProgram() = 0;
    // True once endProgram was called or the desktop session is ending.
    virtual bool ending() const = 0;
    // Lets pending window events run once.
    virtual void doEvents() = 0;
    virtual std::chrono::system_clock::time_point now() = 0;
    // Folder of the executable (language, skin, splash and help files); no trailing separator.
    virtual std::string programFolder() = 0;
    virtual SettingsStore& settings() = 0;
    // The user's home folder; default output folders are made under it.
    virtual std::string homeFolder() = 0;
    // A DriveType value for the volume holding `path`.
    virtual int driveType(const std::string& path) = 0;
    virtual bool openDocument(const std::string& path) = 0;
    // Opens a web address (or a file:// one) in the desktop's browser.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool startProgram(const std::string& path) = 0;
    // The start-up splash: shows the picture at `path` (a broken picture shows nothing) until
    // closeSplash. By default there is none.
    virtual void showSplash(const std::string& /*path*/) {}
    virtual void closeSplash() {}
    // Where the platform has no registered system information tool: the desktop's own when one
    // is installed, else the facts a bug report needs in a window of the platform's. False when
    // there is none (the default).
    virtual bool showSystemInformation() { return false; }
    // A machine-wide registry string value; none where the platform has no registry.
    virtual std::optional<std::string> machineValue(const std::string& key,
                                                   const std::string& value) = 0;
    // Width in pixels of `text` in the given font, and of a vertical scroll bar.
    virtual int textWidth(const std::string& text, const std::string& fontName, int fontSize,
                          bool bold) = 0;
    virtual int verticalScrollBarWidth() = 0;
    // Width in pixels of `text` in the font the list `list` is shown with. By default measured
    // in the list's font fields; a shell that shows the list measures in the font on screen.
    virtual int listTextWidth(const Control& list, const std::string& text) {
        return textWidth(text, list.fontName, list.fontSize, list.fontBold);
    }
};

}  // namespace fw::ui
