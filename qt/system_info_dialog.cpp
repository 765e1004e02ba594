/*
 * Gathers plain-text facts about the program and the machine for a System Information window with
 * a Copy button, and finds a desktop tool that does the same job. systemFacts builds one line per
 * fact from QSysInfo, QGuiApplication and QThread, and from the Linux /proc files through
 * procValue. showSystemFacts shows that text in a read-only editor inside a modal dialog. A fact
 * whose source is missing falls back to "unknown" or a coarser value instead of dropping its line.
 */
#include "qt/system_info_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include "common/version.h"

namespace fw::qt {
namespace {

// The value after "key:" on the first line of `file` that starts with `key`.
QString procValue(const QString& file, const QString& key) {
    // A file that cannot be opened (no /proc, for instance) gives "", just as a missing key does.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!in.atEnd()) {
        // The line still holds its newline, which trimmed removes along with the spaces.
        const QString line = QString::fromLocal8Bit(in.readLine());
        // section(':', 1) takes everything after the first colon, so a value containing colons
        // stays whole: "MemTotal:  16384000 kB" gives "16384000 kB". Because startsWith matches a
        // prefix, the first line beginning with key wins.
        if (line.startsWith(key)) return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return {};
}

QString memory() {
    const QString total = procValue(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal"));
    const QString free = procValue(QStringLiteral("/proc/meminfo"), QStringLiteral("MemAvailable"));
    // /proc/meminfo counts in kilobytes. "16384000 kB" keeps the first word, 16384000, and integer
    // division by 1024 gives "16000 MiB".
    const auto mib = [](const QString& kb) {
        return QStringLiteral("%1 MiB").arg(kb.section(QLatin1Char(' '), 0, 0).toLongLong() / 1024);
    };
    // Without a total, the line is "unknown" and any available figure is dropped.
    if (total.isEmpty()) return QStringLiteral("unknown");
    return mib(total) +
           (free.isEmpty() ? QString() : QStringLiteral(", %1 available").arg(mib(free)));
}

}  // namespace

QString systemFacts(const QString& videoLibraries) {
    QStringList lines;
    lines << QStringLiteral("Program: Framewright %1").arg(QString::fromLatin1(kProgramVersion));
    lines << QStringLiteral("Operating system: %1 (%2, kernel %3)")
                 .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
                      QSysInfo::kernelVersion());
    // Shows both the Qt running now (qVersion) and the one compiled against (QT_VERSION_STR),
    // which can differ.
    lines << QStringLiteral("Qt: %1 (built with %2), platform %3")
                 .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR),
                      QGuiApplication::platformName());
    lines << QStringLiteral("Video libraries: %1")
                 .arg(videoLibraries.isEmpty() ? QStringLiteral("unknown") : videoLibraries);
    QString cpu = procValue(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"));
    // When /proc/cpuinfo has no model name, the architecture is shown instead.
    if (cpu.isEmpty()) cpu = QSysInfo::currentCpuArchitecture();
    lines << QStringLiteral("Processor: %1, %2 threads").arg(cpu).arg(QThread::idealThreadCount());
    lines << QStringLiteral("Memory: %1").arg(memory());
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens[i];
        const QSize size = screen->size();
        // A devicePixelRatio of 1.5 shows as "150 % scaling". Screens are numbered from 1, in Qt's
        // order.
        lines << QStringLiteral("Screen %1: %2 x %3 at %4 % scaling, %5 dpi")
                     .arg(i + 1)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(qRound(screen->devicePixelRatio() * 100))
                     .arg(qRound(screen->logicalDotsPerInch()));
    }
    return lines.join(QLatin1Char('\n'));
}

void showSystemFacts(QWidget* parent, const QString& videoLibraries) {
    // The dialog lives on the stack and exec runs it modally, so the dialog and its child widgets
    // go when this function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSystemInfo"));
    dialog.setWindowTitle(QStringLiteral("System Information"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* facts = new QPlainTextEdit(systemFacts(videoLibraries), &dialog);
    facts->setObjectName(QStringLiteral("facts"));
    facts->setReadOnly(true);
    facts->setMinimumSize(520, 200);
    layout->addWidget(facts, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    auto* copy = new QPushButton(QStringLiteral("&Copy"), &dialog);
    copy->setObjectName(QStringLiteral("copy"));
    auto* close = new QPushButton(QStringLiteral("C&lose"), &dialog);
    // Being the default button, Close is what Enter presses.
    close->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    // Copies the editor's whole text as it is at click time, not a selection.
    QObject::connect(copy, &QPushButton::clicked, facts,
                     [facts] { QGuiApplication::clipboard()->setText(facts->toPlainText()); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

QString desktopSystemInformationTool() {
    // The desktops' own tools, the most complete first.
    for (const char* name :
         {"kinfocenter", "hardinfo", "gnome-system-monitor", "xfce4-taskmanager"}) {
        // The first name found on the PATH wins. "" means none of them is installed.
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace fw::qt
