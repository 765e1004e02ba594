// Puts the program together: the Qt application and platform, the program's models, the windows
// that show them and the video component's codec settings dialog.

#include <QApplication>
#include <exception>

#include "app/program.h"
#include "qt/codec_settings_dialog.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "qt/settings_window_view.h"
#include "video/video_component.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framewright"));
    QApplication::setOrganizationName(QStringLiteral("KVL Framewright"));

    fw::qt::QtPlatform platform;
    fw::video::VideoFile::SetCodecSettingsDialog(&fw::qt::editCodecSettings);
    fw::app::Program program(platform, [] { return fw::video::NewVideoFile(); });
    {
        // The windows go before the models they show.
        fw::qt::MainWindowView mainWindow(program.frmMain());
        fw::qt::SettingsWindowView settingsWindow(program.frmSettingsModel());
        platform.addWindow(mainWindow);
        platform.addWindow(settingsWindow);

        try {
            program.frmMain().Form_Load();
        } catch (const std::exception& error) {
            // Start-up has no error handling of its own: the error is shown and the program ends.
            platform.messageBox(error.what(), fw::app::Program::kAppTitle, fw::ui::MsgButtons::Ok,
                                fw::ui::MsgIcon::Critical, fw::ui::MsgResult::Ok);
            platform.releaseWindows();
            platform.removeWindow(settingsWindow);
            platform.removeWindow(mainWindow);
            return 1;
        }
        program.frmMain().setVisible(true);
        // Closing the main window ends the process from its unload handler (endProgram).
        application.exec();
        platform.releaseWindows();
        platform.removeWindow(settingsWindow);
        platform.removeWindow(mainWindow);
    }
    return 0;
}
