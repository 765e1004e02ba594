#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "qt/control_bindings.h"
#include "qt/list_selection.h"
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

// The in-place editor of a list view's names. What the user typed goes to the model, which may
// refuse it (and say why); a refused name opens the editor again on the same row with the typed
// text, so the user corrects it instead of typing it again.
class NameEditDelegate : public QStyledItemDelegate {
  public:
    NameEditDelegate(ListBinding& binding, QListWidget* list)
        : QStyledItemDelegate(list), binding_(binding), list_(list) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && index.row() == retryRow_) {
            line->setText(retryText_);
            line->selectAll();
            retryRow_ = -1;
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The list's own item is never written here: an accepted name reaches it from the model.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr) return;
        const QString text = line->text();
        const int row = index.row();
        if (binding_.commitEdit(row, text)) return;
        // The editor closes once this returns; it opens again after that.
        QPointer<QListWidget> list(list_);
        const NameEditDelegate* self = this;
        QTimer::singleShot(0, list_, [list, self, row, text] {
            if (!list || !list->isVisible() || row >= list->count()) return;
            self->retryRow_ = row;
            self->retryText_ = text;
            list->setCurrentRow(row);
            list->editItem(list->item(row));
        });
    }

  private:
    ListBinding& binding_;
    QListWidget* list_;
    mutable int retryRow_ = -1;
    mutable QString retryText_;
};

}  // namespace

ListBinding::ListBinding(ui::Control& control, QListWidget* list)
    : ControlBinding(control, list), list_(list) {
    list->setSelectionMode(control.multiSelect() ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setUniformItemSizes(true);
    if (control.kind() == ui::ControlKind::ListView) {
        // Double-click, F2 or a click on the selected item, as in a file manager.
        list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
        list->setItemDelegate(new NameEditDelegate(*this, list));  // the list owns it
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

std::unique_ptr<QListWidgetItem> ListBinding::makeItem(int index) const {
    auto item =
        std::make_unique<QListWidgetItem>(toQt(control().items()[static_cast<size_t>(index)]));
    if (control().kind() == ui::ControlKind::ListView) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    return item;
}

void ListBinding::fillItems() {
    const auto& items = control().items();
    bool same = list_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_->count(); ++i) {
        same = list_->item(i)->text() == toQt(items[static_cast<size_t>(i)]);
    }
    if (!same) {
        list_->clear();
        // The list owns its items.
        for (int i = 0; i < control().itemCount(); ++i) list_->addItem(makeItem(i).release());
    }
    for (int i = 0; i < list_->count(); ++i) showState(i);
    showSelection(-1);
    showCurrentRow();
}

void ListBinding::showSelection(int index) {
    QItemSelectionModel& selection = *list_->selectionModel();
    if (index >= 0) {
        const bool selected = control().selected(index);
        if (selection.isSelected(list_->model()->index(index, 0)) != selected) {
            selectRow(selection, index, selected);
        }
        return;
    }
    std::vector<bool> wanted(static_cast<size_t>(control().itemCount()));
    for (int i = 0; i < control().itemCount(); ++i)
        wanted[static_cast<size_t>(i)] = control().selected(i);
    if (selectedRows(selection, list_->count()) != wanted) selectRows(selection, wanted);
}

void ListBinding::showState(int index) {
    QListWidgetItem* item = list_->item(index);
    QColor colour;
    QStyle::StandardPixmap picture{};
    switch (control().itemState(index)) {
        case ui::ItemState::None:
            item->setIcon(QIcon());
            item->setData(Qt::ForegroundRole, QVariant());
            item->setToolTip(toQt(control().itemTip(index)));
            return;
        case ui::ItemState::Converted:
            colour = QColor(0, 110, 0);
            picture = QStyle::SP_DialogApplyButton;
            break;
        case ui::ItemState::Skipped:
            colour = list_->palette().color(QPalette::Disabled, QPalette::Text);
            picture = QStyle::SP_MediaSkipForward;
            break;
        case ui::ItemState::Failed:
            colour = QColor(190, 0, 0);
            picture = QStyle::SP_MessageBoxCritical;
            break;
    }
    item->setIcon(list_->style()->standardIcon(picture));
    item->setForeground(colour);
    item->setToolTip(toQt(control().itemTip(index)));
}

void ListBinding::showCurrentRow() {
    // Qt moves its current row along with inserts and removals by rules of its own; the model's
    // list index is the one that counts.
    if (list_->currentRow() != control().listIndex()) {
        list_->setCurrentRow(control().listIndex(), QItemSelectionModel::NoUpdate);
    }
}

void ListBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Items:
            fillItems();
            break;
        case ui::Property::ListIndex:
            showCurrentRow();
            break;
        default:
            ControlBinding::refresh(property);
    }
}

void ListBinding::refreshItem(ui::Property property, int index) {
    // Each change touches only its own row, so that a list filled or selected entry by entry
    // costs one step per entry. A widget that is out of step with the model (it never should
    // be) is filled again instead.
    const int count = control().itemCount();
    const bool inserted = property == ui::Property::ItemInserted;
    const bool removed = property == ui::Property::ItemRemoved;
    const int before = inserted ? count - 1 : removed ? count + 1 : count;
    const bool cleared = property == ui::Property::ItemsCleared;
    const bool inRange = index >= 0 && index < (removed ? before : count);
    if (!cleared && (list_->count() != before || (!inRange && index != -1))) {
        fillItems();
        return;
    }
    switch (property) {
        case ui::Property::ItemInserted:
            list_->insertItem(index, makeItem(index).release());  // the list owns it
            showState(index);
            showSelection(index);
            break;
        case ui::Property::ItemRemoved: {
            const std::unique_ptr<QListWidgetItem> gone(list_->takeItem(index));
            break;
        }
        case ui::Property::ItemText:
            list_->item(index)->setText(toQt(control().items()[static_cast<size_t>(index)]));
            break;
        case ui::Property::ItemsCleared:
            list_->clear();
            break;
        case ui::Property::ItemState:
            if (index >= 0) showState(index);
            break;
        case ui::Property::Selection:
            showSelection(index);
            break;
        default:
            break;
    }
    showCurrentRow();
}

void ListBinding::userSelected() {
    if (quiet()) return;
    // Read the whole widget state first: each model change is copied back into the widget.
    const int count = std::min(list_->count(), control().itemCount());
    const std::vector<bool> selected = selectedRows(*list_->selectionModel(), count);
    const int row = list_->currentRow();
    QPointer<ListBinding> self(this);
    for (int i = 0; i < count && self; ++i)
        control().setSelected(i, selected[static_cast<size_t>(i)]);
    if (!self) return;
    if (row >= -1 && row < control().itemCount()) control().setListIndex(row);
}

bool ListBinding::commitEdit(int row, const QString& text) {
    if (quiet() || row < 0 || row >= control().itemCount()) return true;
    const std::string typed = fromQt(text);
    if (typed == control().items()[static_cast<size_t>(row)]) return true;
    return control().editItem(row, typed);
}

// An item's text changed in the widget without the editor (a program or an accessibility tool
// set it): the model decides as for an edit, and a refused text is taken back.
void ListBinding::userEdited(int row) {
    if (quiet() || row < 0 || row >= control().itemCount() || row >= list_->count()) return;
    QPointer<ListBinding> self(this);
    if (!commitEdit(row, list_->item(row)->text()) && self) restoreText(row);
}

void ListBinding::restoreText(int row) {
    if (row >= control().itemCount() || row >= list_->count()) return;
    const QSignalBlocker quietList(list_);
    list_->item(row)->setText(toQt(control().items()[static_cast<size_t>(row)]));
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
