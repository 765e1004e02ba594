#include "qt/overwrite_window_view.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>

namespace fw::qt {

OverwriteWindowView::OverwriteWindowView(ui::Form& frmOverWrite)
    : FormWindow(frmOverWrite, makeDialogWindow()) {
    QWidget* dialog = window();
    auto* layout = new QVBoxLayout(dialog);

    if (auto* prompt = qobject_cast<QLabel*>(make("Label1", dialog))) {
        prompt->setWordWrap(true);
        layout->addWidget(prompt);
    }
    if (auto* names = qobject_cast<QListWidget*>(make("ListView1", dialog))) {
        names->setMinimumSize(320, 140);
        names->setToolTip(tr("Double-click a name or press F2 to rename it"));
        layout->addWidget(names, 1);
    }
    make("ListOver", dialog);  // the full paths behind the names: never shown

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    for (const char* name : {"Command1", "Command2", "cmdCancel"}) {
        if (QWidget* button = make(name, dialog)) {
            button->setMinimumWidth(90);
            buttons->addWidget(button);
        }
    }
    // Escape cancels, as the Cancel button does; while a name is being edited, Escape only ends
    // the edit (the editor takes the key first).
    if (auto* cancel = qobject_cast<QAbstractButton*>(widgetFor("cmdCancel"))) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        connect(escape, &QShortcut::activated, cancel, &QAbstractButton::click);
    }

    makeRest(layout);
    dialog->setMinimumWidth(380);
}

}  // namespace fw::qt
