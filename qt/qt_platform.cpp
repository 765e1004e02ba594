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
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/volume.h"
#include "qt/file_filter.h"
#include "qt/form_window.h"
#include "qt/qt_text.h"

namespace fw::qt {
namespace {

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

}  // namespace

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

void QtPlatform::addWindow(FormWindow& window) {
    if (std::find(windows_.begin(), windows_.end(), &window) == windows_.end()) {
        windows_.push_back(&window);
    }
}

void QtPlatform::removeWindow(FormWindow& window) {
    std::erase(windows_, &window);
}

void QtPlatform::releaseWindows() {
    for (const auto& made : madeWindows_) removeWindow(*made);
    madeWindows_.clear();
}

FormWindow* QtPlatform::windowFor(const ui::Form& form) const {
    for (FormWindow* window : windows_) {
        if (&window->form() == &form) return window;
    }
    return nullptr;
}

FormWindow* QtPlatform::windowOrMake(ui::Form& form) {
    if (FormWindow* window = windowFor(form)) return window;
    auto made = windowMaker ? windowMaker(form) : std::make_unique<GenericFormWindow>(form);
    FormWindow* window = made.get();
    madeWindows_.push_back(std::move(made));
    addWindow(*window);
    return window;
}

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
    const auto shown = buttons == ui::MsgButtons::YesNo
                           ? QMessageBox::Yes | QMessageBox::No
                           : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(messageIcon(icon), toQt(title), toQt(text), shown, dialogParent(nullptr));
    box.setTextFormat(Qt::PlainText);
    if (buttons == ui::MsgButtons::YesNo) box.setDefaultButton(standardButton(defaultButton));
    switch (box.exec()) {
        case QMessageBox::Yes:
            return ui::MsgResult::Yes;
        case QMessageBox::No:
            return ui::MsgResult::No;
        default:
            return ui::MsgResult::Ok;
    }
}

std::vector<std::string> QtPlatform::openFileNames(const std::string& title,
                                                   const std::string& filter) {
    const QStringList chosen = QFileDialog::getOpenFileNames(dialogParent(nullptr), toQt(title),
                                                             QString(), toQtFileFilter(filter));
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(native(path));
    return paths;
}

std::string QtPlatform::selectFolder(const std::string& title, ui::Form* owner) {
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(owner), toQt(title));
    return folder.isEmpty() ? std::string() : native(folder);
}

void QtPlatform::showModal(ui::Form& form, ui::Form* owner) {
    FormWindow* window = windowOrMake(form);
    QWidget* widget = window->window();
    widget->setWindowModality(Qt::ApplicationModal);
    if (QWidget* over = dialogParent(owner)) {
        widget->adjustSize();
        widget->move(over->geometry().center() - widget->rect().center());
    }
    QEventLoop loop;
    QObject::connect(window, &FormWindow::hidden, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.setVisible(true);
    // The form may already be hidden again if its showing was refused at once.
    if (form.visible()) loop.exec(QEventLoop::DialogExec);
    if (windowFor(form) == window) widget->setWindowModality(Qt::NonModal);
}

void QtPlatform::hide(ui::Form& form) {
    form.setVisible(false);
}

void QtPlatform::popupMenu(ui::Control& menu) {
    for (FormWindow* window : windows_) {
        if (QMenu* shown = window->menuFor(menu)) {
            shown->exec(QCursor::pos());
            return;
        }
    }
}

void QtPlatform::endProgram() {
    // Every settings write is already on disk (QtSettingsStore syncs each one). Nothing may run
    // after this call, not even the rest of an event handler, so the process ends here.
    ending_ = true;
    std::fflush(nullptr);
    if (onEnd) {
        onEnd();
        return;
    }
    std::_Exit(0);
}

void QtPlatform::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::chrono::system_clock::time_point QtPlatform::now() {
    return std::chrono::system_clock::now();
}

std::string QtPlatform::programFolder() {
    const QString executable = QCoreApplication::applicationDirPath();
    std::vector<std::string> data{fromQt(executable + QStringLiteral("/../share/framewright"))};
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        data.push_back(fromQt(folder + QStringLiteral("/framewright")));
    }
    return findProgramFolder(fromQt(executable), data);
}

std::string findProgramFolder(const std::string& executableFolder,
                              const std::vector<std::string>& dataFolders) {
    const auto hasLanguage = [](const std::string& folder) {
        return QFileInfo(toQt(folder) + QStringLiteral("/Language")).isDir();
    };
    std::string found = executableFolder;
    if (!hasLanguage(executableFolder)) {
        auto it = std::find_if(dataFolders.begin(), dataFolders.end(), hasLanguage);
        if (it != dataFolders.end()) found = *it;
    }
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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
}

bool QtPlatform::openUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(toQt(url)));
}

bool QtPlatform::startProgram(const std::string& path) {
    return QProcess::startDetached(toQt(path), {});
}

std::optional<std::string> QtPlatform::machineValue(const std::string& key,
                                                    const std::string& value) {
#ifdef Q_OS_WIN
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
    QFont font(toQt(fontName), fontSize);
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(toQt(text));
}

int QtPlatform::verticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace fw::qt
