#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "qt/qt_settings_store.h"
#include "ui/platform.h"

class QObject;
class QSplashScreen;
class QWidget;

namespace fw::qt {

class FormWindow;

// Platform on Qt: message boxes, file and folder dialogs, modal showing of the windows, the event
// loop, the settings store on QSettings, the file system's volumes, the desktop services and text
// measurement. It knows the program's windows so that it can show a form and open a menu.
class QtPlatform : public ui::Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;

    // The windows that show forms; a form without one gets a window from `windowMaker` (a
    // generic one when none is set) the first time it is shown.
    void addWindow(FormWindow& window);
    void removeWindow(FormWindow& window);
    FormWindow* windowFor(const ui::Form& form) const;
    std::function<std::unique_ptr<FormWindow>(ui::Form&)> windowMaker;
    // Ends the windows made by `windowMaker`; call it before the forms they show go.
    void releaseWindows();

    // Told once when endProgram has run.
    std::function<void()> onEnd;

    ui::MsgResult messageBox(const std::string& text, const std::string& title,
                             ui::MsgButtons buttons, ui::MsgIcon icon,
                             ui::MsgResult defaultButton) override;
    std::vector<std::string> openFileNames(const std::string& title, const std::string& filter,
                                           const std::string& folder = {}) override;
    std::string selectFolder(const std::string& title, ui::Form* owner) override;
    void showModal(ui::Form& form, ui::Form* owner) override;
    void hide(ui::Form& form) override;
    void popupMenu(ui::Control& menu) override;
    // Marks the end and leaves every event loop the program is in (modal dialogs, menus, nested
    // showings and the main loop) once the calling handler returns, so that main() returns and
    // the objects go in order. From here no event reaches a window: doEvents runs nothing,
    // showModal shows nothing, dialogs give their default answer at once, and input, timers,
    // queued calls and close requests still pending are dropped. Without a running event loop
    // (start-up), the caller must see ending() and not start one.
    void endProgram() override;
    bool ending() const override { return ending_; }
    void doEvents() override;
    std::chrono::system_clock::time_point now() override;
    std::string programFolder() override;
    ui::SettingsStore& settings() override { return settings_; }
    std::string homeFolder() override;
    int driveType(const std::string& path) override;
    bool openDocument(const std::string& path) override;
    bool openUrl(const std::string& url) override;
    bool startProgram(const std::string& path) override;
    // A QSplashScreen with the picture; a picture Qt cannot read shows nothing.
    void showSplash(const std::string& path) override;
    void closeSplash() override;
    // The desktop's system information tool when one is installed, else the program's own window
    // of facts with `videoLibraries` among them.
    bool showSystemInformation() override;
    std::string videoLibraries;
    std::optional<std::string> machineValue(const std::string& key,
                                            const std::string& value) override;
    int textWidth(const std::string& text, const std::string& fontName, int fontSize,
                  bool bold) override;
    int verticalScrollBarWidth() override;
    // Measured with the font metrics of the list's widget when a window shows the list.
    int listTextWidth(const ui::Control& list, const std::string& text) override;

  private:
    FormWindow* windowOrMake(ui::Form& form);
    QWidget* dialogParent(const ui::Form* owner) const;

    QtSettingsStore settings_;
    std::vector<FormWindow*> windows_;
    std::vector<std::unique_ptr<FormWindow>> madeWindows_;
    bool ending_ = false;
    std::unique_ptr<QObject> dropEvents_;  // the application's event filter once ending
    std::unique_ptr<QSplashScreen> splash_;
};

// The volume type behind a path, as common::VolumeDriveType reads it from the system: CD-ROM for
// ISO 9660 and UDF file systems, unknown when no volume holds the path.
int driveTypeOf(const std::string& path);

// The folder of the program's own files: `executableFolder` when its "Language" folder is there
// (build tree, portable copy), else the first of `dataFolders` that has one, else
// `executableFolder`. Native separators, no trailing one.
std::string findProgramFolder(const std::string& executableFolder,
                              const std::vector<std::string>& dataFolders);

}  // namespace fw::qt
