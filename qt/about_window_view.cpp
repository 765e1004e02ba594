/*
 * Builds the About box around the form's controls: the icon and a text column in a top row, the
 * disclaimer below them, and then the System Info and OK buttons. Each named control is placed
 * only when make returns it, and makeRest is called after all of them are placed.
 */
#include "qt/about_window_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace fw::qt {

AboutWindowView::AboutWindowView(ui::Form& frmAbout) : FormWindow(frmAbout, makeDialogWindow()) {
    QWidget* dialog = window();
    auto* layout = new QVBoxLayout(dialog);
    auto* head = new QHBoxLayout;
    layout->addLayout(head);
    auto* picture = new QLabel(dialog);
    // The program's own icon where the desktop has it installed.
    QIcon icon = QApplication::windowIcon();
    // When the desktop theme gives no window icon, a standard style icon is used instead.
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
    picture->setPixmap(icon.pixmap(48));
    head->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    head->addLayout(texts, 1);
    // qobject_cast gives null when no label comes back, and the title is then left out.
    if (auto* title = qobject_cast<QLabel*>(make("lblTitle", dialog))) {
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        title->setFont(font);
        texts->addWidget(title);
    }
    if (QWidget* version = make("lblVersion", dialog)) texts->addWidget(version);
    if (QWidget* site = make("lblWebSite", dialog)) texts->addWidget(site);
    texts->addStretch(1);

    layout->addSpacing(8);
    if (auto* warning = qobject_cast<QLabel*>(make("lblDisclaimer", dialog))) {
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    if (QWidget* sysInfo = make("cmdSysInfo", dialog)) buttons->addWidget(sysInfo);
    buttons->addStretch(1);
    if (auto* ok = qobject_cast<QPushButton*>(make("cmdOK", dialog))) {
        ok->setDefault(true);
        ok->setMinimumWidth(90);
        buttons->addWidget(ok);
        // Escape closes the box as OK does.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        // Escape goes through the OK button's click, so it takes the same path as pressing OK.
        connect(escape, &QShortcut::activated, ok, &QAbstractButton::click);
    }
    makeRest(layout);
    dialog->setMinimumWidth(440);
}

}  // namespace fw::qt
