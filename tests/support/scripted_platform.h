#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/platform.h"

namespace fw::test {

// Settings kept in memory, keyed "application/section/key".
class MemorySettingsStore : public ui::SettingsStore {
public:
    std::string read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& defaultValue) override;
    void write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
    static std::string path(const std::string& application, const std::string& section,
                            const std::string& key);
    std::map<std::string, std::string> values;
    std::vector<std::string> writes;  // "key=value" in the order written
};

// A Platform driven by a script: answers for message boxes and dialogs, actions for modal forms
// and for the n-th doEvents. Every call is recorded so tests can check texts, titles and order.
class ScriptedPlatform : public ui::Platform {
public:
    struct Message {
        std::string text;
        std::string title;
        ui::MsgButtons buttons;
        ui::MsgIcon icon;
        ui::MsgResult defaultButton;
    };

    ui::MsgResult messageBox(const std::string& text, const std::string& title,
                             ui::MsgButtons buttons, ui::MsgIcon icon,
                             ui::MsgResult defaultButton) override;
    std::vector<std::string> openFileNames(const std::string& title, const std::string& filter,
                                           const std::string& folder = {}) override;
    std::string selectFolder(const std::string& title, ui::Form* owner) override;
    void showModal(ui::Form& form, ui::Form* owner) override;
    void hide(ui::Form& form) override;
    void popupMenu(ui::Control& menu) override;
    // Ends what the test drives as the real platform ends the program: from here on doEvents
    // runs no scripted action, showModal shows nothing and dialogs give their default answer
    // (all still recorded), and loops see ending().
    void endProgram() override {
        calls.push_back("endProgram");
        ended = true;
    }
    bool ending() const override { return ended; }
    void doEvents() override;
    std::chrono::system_clock::time_point now() override { return clock; }
    std::string programFolder() override { return folder; }
    ui::SettingsStore& settings() override { return store; }
    std::string homeFolder() override { return home; }
    int driveType(const std::string& path) override;
    bool openDocument(const std::string& path) override;
    bool openUrl(const std::string& url) override;
    bool startProgram(const std::string& path) override;
    std::optional<std::string> machineValue(const std::string& key,
                                            const std::string& value) override;
    int textWidth(const std::string& text, const std::string& fontName, int fontSize,
                  bool bold) override;
    int verticalScrollBarWidth() override { return 16; }
    void showSplash(const std::string& path) override { splashCalls.push_back("show " + path); }
    void closeSplash() override { splashCalls.push_back("close"); }
    bool showSystemInformation() override {
        splashCalls.push_back("system information");
        return systemInformation;
    }

    // ---- the script ----
    std::deque<ui::MsgResult> answers;  // next message-box answers; Ok (or the default) when empty
    std::deque<std::vector<std::string>> openAnswers;  // empty vector = cancel
    std::deque<std::string> folderAnswers;             // "" = cancel
    // Run while a form of that name is shown modally; the form is hidden afterwards if the action
    // did not hide it (a modal showing always ends). Not run when the form's load failed or its
    // load or Form_Activate closed it again.
    std::map<std::string, std::function<void(ui::Form&)>> modalActions;
    // Run on the n-th doEvents call (1-based, counted over the platform's life).
    std::map<int, std::function<void()>> doEventsActions;
    std::map<std::string, int> driveTypes;  // by the path's first three characters
    int defaultDriveType = ui::DriveFixed;
    std::map<std::string, std::string> machineValues;  // "key|value" -> text
    std::chrono::system_clock::time_point clock{};
    std::string folder = FW_TEST_PROGRAM_DIR;  // a skin, no language files
    std::string home = "/home/user";
    MemorySettingsStore store;
    bool startSucceeds = true;
    bool systemInformation = false;  // the platform has a system information tool of its own

    // ---- what happened ----
    std::vector<Message> messages;
    std::vector<std::string> openFolders;  // the folder each open dialog opened in
    std::vector<std::string> calls;  // "showModal frmSettings", "hide frmSettings", "doEvents", ...
    int doEventsCount = 0;
    bool ended = false;
    std::vector<std::string> openedDocuments;
    std::vector<std::string> openedUrls;
    std::vector<std::string> startedPrograms;
    std::vector<std::string> splashCalls;  // "show <path>", "close", "system information"
};

}  // namespace fw::test
