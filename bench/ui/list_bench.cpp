// framewright-list-bench: times the source list on the Qt shell as the program fills and selects
// it, entry by entry, for growing list lengths. Time per entry that stays flat as the list grows
// means the shell follows the list in linear time.
//
//   QT_QPA_PLATFORM=offscreen framewright-list-bench [LENGTH...]

#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qt/form_window.h"
#include "ui/form.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ListForm : public fw::ui::Form {
  public:
    ListForm() : Form("frmList", "List") {
        add("lstFiles", fw::ui::ControlKind::ListBox).setMultiSelect(true);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<int> lengths{1000, 2000, 4000, 8000};
    if (argc > 1) {
        lengths.clear();
        for (int i = 1; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
    }
    std::printf("%8s %12s %12s %12s %12s   (microseconds per entry)\n", "entries", "add",
                "select all", "user all", "remove");
    for (const int length : lengths) {
        ListForm form;
        fw::qt::GenericFormWindow window(form);
        window.window()->resize(400, 600);
        window.window()->show();
        fw::ui::Control& list = form.control("lstFiles");
        auto* widget = qobject_cast<QListWidget*>(window.widgetFor(list));
        const double add = millisecondsOf([&] {
            for (int i = 0; i < length; ++i) {
                list.addItem("/home/user/Videos/clip " + std::to_string(i) + ".avi");
            }
        });
        const double select = millisecondsOf([&] {
            for (int i = 0; i < length; ++i) list.setSelected(i, true);
        });
        widget->clearSelection();  // the user clears and selects everything again
        const double user = millisecondsOf([&] { widget->selectAll(); });
        const double remove = millisecondsOf([&] {
            for (int i = length - 1; i >= 0; --i) list.removeItem(i);
        });
        const auto perEntry = [length](double ms) { return ms * 1000.0 / length; };
        std::printf("%8d %12.2f %12.2f %12.2f %12.2f\n", length, perEntry(add), perEntry(select),
                    perEntry(user), perEntry(remove));
        std::fflush(stdout);  // a slow row shows as soon as it is measured
    }
    return 0;
}
