/*
 * Implements the scripted platform and an in-memory settings store. Each dialog call records
 * itself in calls and takes its next answer from a queue. Once ended is set, dialogs give their
 * default or empty answer, and doEvents and showModal run no scripted action. doEvents counts
 * every call, ended or not, so the keys of doEventsActions match the n-th call over the platform's
 * life. Settings sit flat in one map under a single string that joins application, section and
 * key.
 */
#include "tests/support/scripted_platform.h"

namespace fw::test {

std::string MemorySettingsStore::path(const std::string& application, const std::string& section,
                                      const std::string& key) {
    // Example: "app", "sec", "k" become "app/sec/k".
    return application + "/" + section + "/" + key;
}

std::string MemorySettingsStore::read(const std::string& application, const std::string& section,
                                      const std::string& key, const std::string& defaultValue) {
    auto it = values.find(path(application, section, key));
    return it == values.end() ? defaultValue : it->second;
}

void MemorySettingsStore::write(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& value) {
    values[path(application, section, key)] = value;
    // writes logs every write in order, repeats of one key included, while values keeps only the
    // last value.
    writes.push_back(key + "=" + value);
}

ui::MsgResult ScriptedPlatform::messageBox(const std::string& text, const std::string& title,
                                           ui::MsgButtons buttons, ui::MsgIcon icon,
                                           ui::MsgResult defaultButton) {
    messages.push_back({text, title, buttons, icon, defaultButton});
    calls.push_back("messageBox " + text);
    // With no scripted answer, an Ok-only box answers Ok and any other box answers its default
    // button.
    if (answers.empty() || ended) {
        return buttons == ui::MsgButtons::Ok ? ui::MsgResult::Ok : defaultButton;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPlatform::openFileNames(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& folder) {
    calls.push_back("openFileNames " + title + " " + filter);
    // The folder is recorded before the answer is looked at, so cancelled dialogs and dialogs
    // after the end still appear in openFolders.
    openFolders.push_back(folder);
    if (openAnswers.empty() || ended) return {};
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::string ScriptedPlatform::selectFolder(const std::string& title, ui::Form*) {
    calls.push_back("selectFolder " + title);
    if (folderAnswers.empty() || ended) return {};
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedPlatform::showModal(ui::Form& form, ui::Form*) {
    calls.push_back("showModal " + form.name());
    // The action runs only when show() returns true; the form is hidden afterwards whatever the
    // action did.
    if (ended || !form.show()) return;
    auto it = modalActions.find(form.name());
    if (it != modalActions.end()) it->second(form);
    form.setVisible(false);
}

void ScriptedPlatform::hide(ui::Form& form) {
    calls.push_back("hide " + form.name());
    form.setVisible(false);
}

void ScriptedPlatform::popupMenu(ui::Control& menu) { calls.push_back("popupMenu " + menu.name()); }

void ScriptedPlatform::doEvents() {
    // Counted before the ended check, so the count keeps rising after endProgram.
    ++doEventsCount;
    calls.push_back("doEvents");
    if (ended) return;
    auto it = doEventsActions.find(doEventsCount);
    if (it != doEventsActions.end()) it->second();
}

int ScriptedPlatform::driveType(const std::string& path) {
    // Example: "E:\\clips\\a.avi" is looked up as "E:\\"; a path shorter than three characters is
    // used whole.
    auto it = driveTypes.find(path.substr(0, 3));
    return it == driveTypes.end() ? defaultDriveType : it->second;
}

bool ScriptedPlatform::openDocument(const std::string& path) {
    openedDocuments.push_back(path);
    // Records the path and reports success every time; openUrl does the same for links.
    return true;
}

bool ScriptedPlatform::openUrl(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

bool ScriptedPlatform::startProgram(const std::string& path) {
    startedPrograms.push_back(path);
    return startSucceeds;
}

std::optional<std::string> ScriptedPlatform::machineValue(const std::string& key,
                                                          const std::string& value) {
    auto it = machineValues.find(key + "|" + value);
    if (it == machineValues.end()) return std::nullopt;
    return it->second;
}

int ScriptedPlatform::textWidth(const std::string& text, const std::string&, int, bool) {
    // Font name, size and bold are ignored. Example: "/v/abcd.avi" has 11 characters and measures
    // 66; the list's extent of 82 adds the 16-pixel scroll bar.
    return static_cast<int>(text.size()) * 6;  // a fixed-pitch stand-in: 6 pixels a character
}

}  // namespace fw::test
