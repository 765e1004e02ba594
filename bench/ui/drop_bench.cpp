// framewright-drop-bench: times a drop of files from a desktop file manager onto the main
// window's source list, as Qt delivers it (one URL list), through the shell's list and the main
// window's drop handler (folder and extension tests, the duplicate check, the append), for growing
// numbers of files dropped onto an empty list and onto a list that already holds as many.
//
//   QT_QPA_PLATFORM=offscreen framewright-drop-bench [COUNT...]

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/program.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "video/video_component.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drags `urls` onto the list's viewport and drops them there; the milliseconds it took.
double dropMilliseconds(QWidget* viewport, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const auto start = Clock::now();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<int> counts{1000, 2000, 4000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    QList<QUrl> urls;
    for (int i = 0; i < 2 * most; ++i) {
        QFile file(folder.filePath(QStringLiteral("camera clip %1.AVI").arg(i)));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        urls.push_back(QUrl::fromLocalFile(file.fileName()));
    }

    std::printf("%8s %14s %14s   (milliseconds for the whole drop)\n", "files", "onto empty",
                "onto as many");
    for (const int count : counts) {
        fw::qt::QtPlatform platform;
        fw::app::Program program(platform, [] { return fw::video::NewVideoFile(); });
        fw::qt::MainWindowView view(program.frmMain());
        platform.addWindow(view);
        view.window()->resize(800, 600);
        view.window()->show();
        auto* list = qobject_cast<QListWidget*>(view.widgetFor("lstFiles"));
        const double empty = dropMilliseconds(list->viewport(), urls.mid(0, count));
        const double onto = dropMilliseconds(list->viewport(), urls.mid(count, count));
        if (list->count() != 2 * count) {
            std::fprintf(stderr, "the list shows %lld entries, not %d\n",
                         static_cast<long long>(list->count()), 2 * count);
            return 1;
        }
        std::printf("%8d %14.1f %14.1f\n", count, empty, onto);
        std::fflush(stdout);
        platform.removeWindow(view);
    }
    return 0;
}
