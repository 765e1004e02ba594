/*
 * Implements the platform layer on Qt widgets. Forms reach their windows through windows_, a
 * registry of FormWindow pointers filled by addWindow and by windowOrMake. windowOrMake owns the
 * windows it creates in madeWindows_ until releaseWindows. Dialogs are parented to the owner's
 * visible window or else the active window. Once endProgram sets ending_, each dialog and loop
 * entry returns at once with a default, an application-wide filter swallows input, timer and
 * queued-call events, and running loops are told to exit; calls already inside a dialog check
 * ending_ again after it returns.
 */
#include "qt/qt_platform.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <algorithm>

#include "common/volume.h"
#include "qt/file_filter.h"
#include "qt/form_window.h"
#include "qt/qt_text.h"
#include "qt/system_info_dialog.h"

namespace fw::qt {
namespace {

// Maps the model's default answer to a Qt button; any result other than Yes or No becomes Ok.
QMessageBox::StandardButton standardButton(ui::MsgResult result) {
    switch (result) {
        case ui::MsgResult::Yes:
            return QMessageBox::Yes;
        case ui::MsgResult::No:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// Any icon other than Question, Exclamation or Critical shows no icon.
QMessageBox::Icon messageIcon(ui::MsgIcon icon) {
    switch (icon) {
        case ui::MsgIcon::Question:
            return QMessageBox::Question;
        case ui::MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case ui::MsgIcon::Critical:
            return QMessageBox::Critical;
        default:
            return QMessageBox::NoIcon;
    }
}

std::string native(const QString& path) {
    return fromQt(QDir::toNativeSeparators(path));
}

// Installed on the application once the program ends: what is still queued would otherwise reach
// windows whose models have unloaded. Painting, layout and deferred deletes still run.
class DropWindowEvents : public QObject {
  public:
    // Returning true swallows the event for every object: input, timers, queued slot calls, socket
    // activity and close requests; all other types go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Timer:
            case QEvent::MetaCall:
            case QEvent::SockAct:
            case QEvent::Close:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::InputMethod:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

// The answer a box gives without being shown: Ok for an Ok-only box, else the caller's default.
ui::MsgResult defaultAnswer(ui::MsgButtons buttons, ui::MsgResult defaultButton) {
    return buttons == ui::MsgButtons::Ok ? ui::MsgResult::Ok : defaultButton;
}

}  // namespace

QtPlatform::QtPlatform() {
#ifdef FW_VIDEO_LIBRARIES
    videoLibraries = FW_VIDEO_LIBRARIES;
#endif
}
QtPlatform::~QtPlatform() = default;

void QtPlatform::addWindow(FormWindow& window) {
    // Adding the same window twice leaves one entry.
    if (std::find(windows_.begin(), windows_.end(), &window) == windows_.end()) {
        windows_.push_back(&window);
    }
}

void QtPlatform::removeWindow(FormWindow& window) {
    // Removes every entry for the window; a window that is not registered is left as is.
    std::erase(windows_, &window);
}

void QtPlatform::releaseWindows() {
    // Each made window is unregistered before clear() destroys it, so windowFor never hands out a
    // deleted window.
    for (const auto& made : madeWindows_) removeWindow(*made);
    madeWindows_.clear();
}

// Linear search by form identity; the first window registered for the form wins.
FormWindow* QtPlatform::windowFor(const ui::Form& form) const {
    for (FormWindow* window : windows_) {
        if (&window->form() == &form) return window;
    }
    return nullptr;
}

FormWindow* QtPlatform::windowOrMake(ui::Form& form) {
    if (FormWindow* window = windowFor(form)) return window;
    // A window made here is owned by madeWindows_ and also registered, so later showings of the
    // form reuse it.
    auto made = windowMaker ? windowMaker(form) : std::make_unique<GenericFormWindow>(form);
    FormWindow* window = made.get();
    madeWindows_.push_back(std::move(made));
    addWindow(*window);
    return window;
}

// The owner's window counts only while visible; otherwise the active window, which may be null,
// leaving the dialog without a parent.
QWidget* QtPlatform::dialogParent(const ui::Form* owner) const {
    if (owner != nullptr) {
        if (FormWindow* window = windowFor(*owner); window && window->window()->isVisible()) {
            return window->window();
        }
    }
    return QApplication::activeWindow();
}

ui::MsgResult QtPlatform::messageBox(const std::string& text, const std::string& title,
                                     ui::MsgButtons buttons, ui::MsgIcon icon,
                                     ui::MsgResult defaultButton) {
    // Once ending, no box appears at all.
    if (ending_) return defaultAnswer(buttons, defaultButton);
    const auto shown = buttons == ui::MsgButtons::YesNo
                           ? QMessageBox::Yes | QMessageBox::No
                           : QMessageBox::StandardButtons(QMessageBox::Ok);
    // Plain text so that markup in the message shows as typed.
    QMessageBox box(messageIcon(icon), toQt(title), toQt(text), shown, dialogParent(nullptr));
    box.setTextFormat(Qt::PlainText);
    // Only a Yes/No box takes the default; an Ok box has one button.
    if (buttons == ui::MsgButtons::YesNo) box.setDefaultButton(standardButton(defaultButton));
    // exec runs a nested loop; endProgram from a handler inside it makes it return, hence the
    // check that follows.
    const int answer = box.exec();
    // A box left because the program ended was not answered by the user.
    if (ending_) return defaultAnswer(buttons, defaultButton);
    // Any answer other than Yes or No is reported as Ok.
    switch (answer) {
        case QMessageBox::Yes:
            return ui::MsgResult::Yes;
        case QMessageBox::No:
            return ui::MsgResult::No;
        default:
            return ui::MsgResult::Ok;
    }
}

std::vector<std::string> QtPlatform::openFileNames(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& folder) {
    // Checked before and after the dialog: one left because the program ended returns no files
    // even if some were chosen.
    if (ending_) return {};
    const QStringList chosen = QFileDialog::getOpenFileNames(dialogParent(nullptr), toQt(title),
                                                             toQt(folder), toQtFileFilter(filter));
    std::vector<std::string> paths;
    if (ending_) return paths;
    for (const QString& path : chosen) paths.push_back(native(path));
    return paths;
}

std::string QtPlatform::selectFolder(const std::string& title, ui::Form* owner) {
    if (ending_) return {};
    // Folders only, a folder may be typed, and browsing starts at the desktop (the home folder
    // where there is no desktop folder).
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty or missing desktop location falls back to the home folder.
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(owner), toQt(title),
                                                             start, QFileDialog::ShowDirsOnly);
    // Cancel gives an empty string, and so does a dialog left by the end; otherwise the path with
    // native separators.
    return folder.isEmpty() || ending_ ? std::string() : native(folder);
}

void QtPlatform::showModal(ui::Form& form, ui::Form* owner) {
    if (ending_) return;
    FormWindow* window = windowOrMake(form);
    QWidget* widget = window->window();
    // Application-modal while shown; reset to non-modal after the loop.
    widget->setWindowModality(Qt::ApplicationModal);
    if (QWidget* over = dialogParent(owner)) {
        widget->adjustSize();
        // adjustSize comes first so rect() has the final size. Example: parent centre (500,400),
        // dialog 200x100 with rect centre (99,49), moved to (401,351).
        widget->move(over->geometry().center() - widget->rect().center());
    }
    QEventLoop loop;
    // The loop ends when the window hides or is destroyed, whichever comes first.
    QObject::connect(window, &FormWindow::hidden, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Its load may fail, and its load or activation may close it again.
    if (form.show()) loop.exec(QEventLoop::DialogExec);
    // Left because the program ended: the form is not shown any more either.
    if (ending_ && form.visible()) form.setVisible(false);
    // Modality is reset only if this window is still the form's; a window unregistered during the
    // loop is not touched.
    if (windowFor(form) == window) widget->setWindowModality(Qt::NonModal);
}

void QtPlatform::hide(ui::Form& form) {
    form.setVisible(false);
}

void QtPlatform::popupMenu(ui::Control& menu) {
    if (ending_) return;
    // The first window that has a menu for the control shows it at the cursor, and exec blocks
    // until the menu closes; with no such window nothing happens.
    for (FormWindow* window : windows_) {
        if (QMenu* shown = window->menuFor(menu)) {
            shown->exec(QCursor::pos());
            return;
        }
    }
}

void QtPlatform::endProgram() {
    // A second call neither installs a second filter nor calls onEnd again.
    if (ending_) return;
    ending_ = true;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Held in dropEvents_, so the filter lives as long as the platform.
        dropEvents_ = std::make_unique<DropWindowEvents>();
        application->installEventFilter(dropEvents_.get());
        // Every loop leaves as soon as control is back in it, the nested ones first. Asked with
        // no loop running, Qt would keep the request for the next loop, which must not end at
        // once: the caller sees ending() instead.
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    }
    // onEnd runs after the flag is set, so whatever it starts already sees ending().
    if (onEnd) onEnd();
}

void QtPlatform::doEvents() {
    if (ending_) return;
    // Runs the pending events and returns; it does not wait for new ones.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::chrono::system_clock::time_point QtPlatform::now() {
    return std::chrono::system_clock::now();
}

std::string QtPlatform::programFolder() {
    const QString executable = QCoreApplication::applicationDirPath();
    // Candidates in order: the share folder beside the executable's parent folder, then each
    // standard data location.
    std::vector<std::string> data{fromQt(executable + QStringLiteral("/../share/framewright"))};
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        data.push_back(fromQt(folder + QStringLiteral("/framewright")));
    }
    return findProgramFolder(fromQt(executable), data);
}

std::string findProgramFolder(const std::string& executableFolder,
                              const std::vector<std::string>& dataFolders) {
    // A folder counts as the program's when it holds a Language subfolder.
    const auto hasLanguage = [](const std::string& folder) {
        return QFileInfo(toQt(folder) + QStringLiteral("/Language")).isDir();
    };
    std::string found = executableFolder;
    if (!hasLanguage(executableFolder)) {
        auto it = std::find_if(dataFolders.begin(), dataFolders.end(), hasLanguage);
        if (it != dataFolders.end()) found = *it;
    }
    // Example: "/usr/bin/../share/framewright" cleans to "/usr/share/framewright"; native() then
    // turns the separators into the system's own.
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(toQt(found)));
    return native(clean);
}

std::string QtPlatform::homeFolder() {
    return native(QDir::homePath());
}

int driveTypeOf(const std::string& path) {
    return common::VolumeDriveType(path);
}

int QtPlatform::driveType(const std::string& path) {
    return driveTypeOf(path);
}

bool QtPlatform::openDocument(const std::string& path) {
    // False when the desktop could not open the file with a handler.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
}

bool QtPlatform::openUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(toQt(url)));
}

bool QtPlatform::startProgram(const std::string& path) {
    // Started without arguments and not waited for; false when the process cannot start.
    return QProcess::startDetached(toQt(path), {});
}

void QtPlatform::showSplash(const std::string& path) {
    const QPixmap picture(toQt(path));
    // Also nothing once the program is ending.
    if (picture.isNull() || ending_) return;
    splash_ = std::make_unique<QSplashScreen>(picture);
    splash_->setObjectName(QStringLiteral("Splash1"));
    splash_->show();
}

void QtPlatform::closeSplash() {
    // Destroying the splash screen closes it; resetting an empty pointer does nothing, so closing
    // twice is harmless.
    splash_.reset();
}

bool QtPlatform::showSystemInformation() {
    // Returns true on every path, including when ending and nothing is shown.
    if (ending_) return true;
    const QString tool = desktopSystemInformationTool();
    // Falls back to the built-in facts window when there is no tool or it fails to start.
    if (!tool.isEmpty() && QProcess::startDetached(tool, {})) return true;
    showSystemFacts(QApplication::activeWindow(), toQt(videoLibraries));
    return true;
}

std::optional<std::string> QtPlatform::machineValue(const std::string& key,
                                                    const std::string& value) {
#ifdef Q_OS_WIN
    // Reads the machine-wide registry through QSettings' native format; a missing value gives an
    // invalid variant, reported as nullopt.
    QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\") + toQt(key), QSettings::NativeFormat);
    const QVariant found = registry.value(toQt(value));
    if (found.isValid()) return fromQt(found.toString());
    return std::nullopt;
#else
    (void)key;
    (void)value;
    return std::nullopt;  // no machine-wide registry here
#endif
}

int QtPlatform::textWidth(const std::string& text, const std::string& fontName, int fontSize,
                          bool bold) {
    // fontSize is taken as points; the result is the advance width in pixels.
    QFont font(toQt(fontName), fontSize);
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(toQt(text));
}

int QtPlatform::verticalScrollBarWidth() {
    // The style's scroll bar thickness, used as the vertical bar's width.
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int QtPlatform::listTextWidth(const ui::Control& list, const std::string& text) {
    for (FormWindow* window : windows_) {
        // The first window showing the list measures with its widget's own font; with none, the
        // base Platform's measure is used.
        if (QWidget* widget = window->widgetFor(list)) {
            return widget->fontMetrics().horizontalAdvance(toQt(text));
        }
    }
    return ui::Platform::listTextWidth(list, text);
}

}  // namespace fw::qt
