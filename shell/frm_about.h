#pragma once

#include <functional>
#include <string>

#include "ui/form.h"
#include "ui/platform.h"

namespace fw::shell {

// The About box: the program's title and version, a warning against copying the program without
// leave, the maker's web address (opened in the browser), System Info and OK. Unloads when
// closed; the next opening loads it afresh.
class FrmAbout : public ui::Form {
    using K = ui::ControlKind;

  public:
    static constexpr const char* kTitle = "ABOUT";
    static constexpr const char* kWebSite = "https://framewright.example.org/";
    static constexpr const char* kDisclaimer =
        "Warning: this computer program is protected by copyright law and international "
        "treaties. Unauthorized reproduction or distribution of this program, or any portion of "
        "it, may result in severe civil and criminal penalties, and will be prosecuted to the "
        "maximum extent possible under the law.";
    static constexpr const char* kNoSysInfo = "System Information Is Unavailable At This Time";

    struct Hooks {
        std::function<void(ui::Form&)> applyLanguageFile;
        std::function<std::string()> appTitle;
        std::function<std::string()> skinFile;  // the skin file beside the program
    };

    FrmAbout(ui::Platform& platform, Hooks hooks);

    ui::Control& lblTitle = add("lblTitle", K::SkinLabel, "Application Title", "1000");
    ui::Control& lblVersion = add("lblVersion", K::SkinLabel, "Version", "1001");
    ui::Control& lblDisclaimer = add("lblDisclaimer", K::SkinLabel, kDisclaimer, "1002");
    ui::Control& lblWebSite = add("lblWebSite", K::LinkLabel, kWebSite);
    ui::Control& cmdSysInfo = add("cmdSysInfo", K::Button, "System Info", "1003");
    ui::Control& cmdOK = add("cmdOK", K::Button, "OK", "1004");

    // "Version " + major + "." + minor + ".0." + revision.
    static std::string VersionText(int major, int minor, int revision);

    bool Form_Load() override;
    void applyLanguage() override;

    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblWebSite_Click();
    // Starts the system information tool: the registered one, else the platform's; says when
    // there is none.
    void StartSysInfo();
    // The string value `SubKeyRef` of the machine-wide key `KeyName`; false (and `KeyVal` empty)
    // when there is none.
    bool GetKeyValue(const std::string& KeyName, const std::string& SubKeyRef, std::string& KeyVal);

  private:
    ui::Platform& platform_;
    Hooks hooks_;
};

}  // namespace fw::shell
