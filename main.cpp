// Puts the program together: the Qt application and platform, the program's models, the windows
// that show them and the video component's codec settings dialog.

#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/program.h"
#include "extract/component_frame_tools.h"
#include "qt/codec_settings_dialog.h"
#include "qt/qt_platform.h"
#include "qt/session_end.h"
#include "qt/window_views.h"
#include "video/video_component.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framewright"));
    QApplication::setOrganizationName(QStringLiteral("KVL Framewright"));
    // The installed desktop entry and icon (share/applications, share/icons/hicolor), so that the
    // desktop matches the windows to the entry and shows its icon; outside an install the desktop
    // theme has no such icon and the windows keep the default.
    QGuiApplication::setDesktopFileName(QStringLiteral("framewright"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("framewright")));

    fw::qt::QtPlatform platform;
    fw::video::VideoFile::SetCodecSettingsDialog(&fw::qt::editCodecSettings);
    fw::app::Program program(
        platform, [] { return fw::video::NewVideoFile(); }, fw::extract::ComponentFrameTools());
    int code = 0;
    {
        // The windows go before the models they show.
        const fw::qt::ProgramWindows windows(program, platform);
        // The end of the desktop session ends the program as closing the main window does.
        fw::qt::SessionEndWatcher sessionEnd([&] {
            if (!platform.ending()) program.frmMain().unload(fw::ui::UnloadMode::SessionEnding);
        });

        bool started = false;
        try {
            // False when the session ended during start-up: the program has ended already.
            started = program.frmMain().load();
        } catch (const std::exception& error) {
            // Start-up has no error handling of its own: the error is shown and the program ends.
            platform.messageBox(error.what(), fw::app::Program::kAppTitle, fw::ui::MsgButtons::Ok,
                                fw::ui::MsgIcon::Critical, fw::ui::MsgResult::Ok);
            code = 1;
        }
        if (started) {
            program.frmMain().setVisible(true);
            // The main window's unload saves the settings and ends the program (endProgram),
            // which leaves this loop.
            application.exec();
            // Left some other way, the program still ends as it always does.
            if (!platform.ending()) program.frmMain().unload(fw::ui::UnloadMode::ProgramEnding);
        }
    }
    return code;
}
