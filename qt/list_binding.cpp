#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {
namespace {

// Mouse buttons as the model's handlers number them.
int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.push_back(fromQt(QDir::toNativeSeparators(url.toLocalFile())));
    }
    return paths;
}

}  // namespace

ListBinding::ListBinding(ui::Control& control, QListWidget* list)
    : ControlBinding(control, list), list_(list) {
    list->setSelectionMode(control.multiSelect() ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setUniformItemSizes(true);
    if (control.kind() == ui::ControlKind::ListView) {
        list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
        connect(list, &QListWidget::itemChanged, this,
                [this](QListWidgetItem* item) { userEdited(list_->row(item)); });
    } else {
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->viewport()->setAcceptDrops(true);
    }
    connect(list, &QListWidget::itemSelectionChanged, this, &ListBinding::userSelected);
    connect(list, &QListWidget::currentRowChanged, this, &ListBinding::userSelected);
    list->viewport()->installEventFilter(this);
}

void ListBinding::fillItems() {
    const auto& items = control().items();
    bool same = list_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_->count(); ++i) {
        same = list_->item(i)->text() == toQt(items[static_cast<size_t>(i)]);
    }
    if (!same) {
        list_->clear();
        for (const auto& text : items) {
            auto* item = new QListWidgetItem(toQt(text), list_);  // owned by the list
            if (control().kind() == ui::ControlKind::ListView) {
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
        }
    }
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(control().selected(i));
    list_->setCurrentRow(control().listIndex(), QItemSelectionModel::NoUpdate);
}

void ListBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Items:
        case ui::Property::ListIndex: {
            const QSignalBlocker selection(list_->selectionModel());
            fillItems();
            break;
        }
        default:
            ControlBinding::refresh(property);
    }
}

void ListBinding::userSelected() {
    if (quiet()) return;
    // Read the whole widget state first: each model change is copied back into the widget.
    const int count = std::min(list_->count(), control().itemCount());
    std::vector<bool> selected(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) selected[static_cast<size_t>(i)] = list_->item(i)->isSelected();
    const int row = list_->currentRow();
    QPointer<ListBinding> self(this);
    for (int i = 0; i < count && self; ++i)
        control().setSelected(i, selected[static_cast<size_t>(i)]);
    if (!self) return;
    if (row >= -1 && row < control().itemCount()) control().setListIndex(row);
}

void ListBinding::userEdited(int row) {
    if (quiet() || row < 0 || row >= control().itemCount()) return;
    control().setItemText(row, fromQt(list_->item(row)->text()));
}

bool ListBinding::eventFilter(QObject* watched, QEvent* event) {
    if (quiet() || watched != list_->viewport()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A right click opens the context menu and leaves the selection alone.
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            const bool right = mouse->button() == Qt::RightButton;
            control().mouseUp(buttonCode(mouse->button()), at.x(), at.y());
            return right;
        }
        case QEvent::MouseButtonDblClick:
            if (control().onDoubleClick) control().onDoubleClick();
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!control().onDropFiles || localFiles(drag->mimeData()).empty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            auto paths = localFiles(drop->mimeData());
            if (paths.empty()) return false;
            drop->acceptProposedAction();
            control().dropFiles(paths);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace fw::qt
