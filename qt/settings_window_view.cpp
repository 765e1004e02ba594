/*
 * Lays out the settings form's widgets in a dialog window: a bold limits heading over two checks
 * in a row, a grid of start and stop positions, a bold resolution heading over a preset combo and
 * a width and height grid, then two buttons at the bottom right. Each widget comes from make by
 * its name (labels also by index) and is placed only when make returns one, so a form lacking a
 * control still lays out. widgetFor fetches widgets already made, so the fixed widths and the
 * Escape shortcut must come after the make calls, and makeRest comes last.
 */
#include "qt/settings_window_view.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QShortcut>

namespace fw::qt {
namespace {

// A section heading ("Conversion limits:", "Output File Resolution:") in bold.
void heading(QWidget* label) {
    // Callers pass make's result straight in, and it may be null.
    if (label == nullptr) return;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

}  // namespace

SettingsWindowView::SettingsWindowView(ui::Form& frmSettings)
    : FormWindow(frmSettings, makeDialogWindow()) {
    QWidget* dialog = window();
    auto* layout = new QVBoxLayout(dialog);
    // Every label has the same name and differs only by index: 0 and 5 are the headings, and the
    // others sit in the two grids.
    const auto label = [&](int index) { return make("SkinLabel1", dialog, index); };
    // Grid placement that skips a widget make did not return. The default alignment lets the
    // widget fill its cell.
    const auto add = [](QGridLayout* grid, QWidget* widget, int row, int column,
                        Qt::Alignment align = {}) {
        if (widget != nullptr) grid->addWidget(widget, row, column, align);
    };

    QWidget* limits = label(0);
    heading(limits);
    if (limits) layout->addWidget(limits);
    auto* checks = new QHBoxLayout;
    layout->addLayout(checks);
    for (const char* name : {"cha", "chv"}) {
        if (QWidget* check = make(name, dialog)) checks->addWidget(check);
    }
    // The stretch keeps both checks at the left instead of spreading them across the row.
    checks->addStretch(1);

    // Label, box, up-down and unit per row; the up-down sits right against its box.
    auto* positions = new QGridLayout;
    positions->setHorizontalSpacing(4);
    // Column 0 (the labels) is at least 110 wide in both grids, so the boxes of the two sections
    // line up. The stretch goes to an empty column (4 here, 3 below), which keeps the others at
    // their natural width.
    positions->setColumnMinimumWidth(0, 110);
    positions->setColumnStretch(4, 1);
    layout->addLayout(positions);
    add(positions, label(1), 0, 0);
    add(positions, make("txtStartPosition", dialog), 0, 1);
    add(positions, make("UpDownStartPosition", dialog), 0, 2, Qt::AlignLeft);
    add(positions, label(3), 0, 3);
    add(positions, label(2), 1, 0);
    add(positions, make("txtStopPosition", dialog), 1, 1);
    add(positions, make("UpDownStopPosition", dialog), 1, 2, Qt::AlignLeft);
    add(positions, label(4), 1, 3);

    layout->addSpacing(8);
    QWidget* resolution = label(5);
    heading(resolution);
    if (resolution) layout->addWidget(resolution);
    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(4);
    sizes->setColumnMinimumWidth(0, 110);
    sizes->setColumnStretch(3, 1);
    layout->addLayout(sizes);
    // The preset combo spans columns 0 to 2 above the width and height rows, as wide as label, box
    // and up-down together.
    if (QWidget* presets = make("ComboFrameSize", dialog)) sizes->addWidget(presets, 0, 0, 1, 3);
    add(sizes, label(6), 1, 0);
    add(sizes, make("txtFrameWidth", dialog), 1, 1);
    add(sizes, make("UpDownFrameWidth", dialog), 1, 2, Qt::AlignLeft);
    add(sizes, label(7), 2, 0);
    add(sizes, make("txtFrameHeight", dialog), 2, 1);
    add(sizes, make("UpDownFrameHeight", dialog), 2, 2, Qt::AlignLeft);
    for (const char* box :
         {"txtStartPosition", "txtStopPosition", "txtFrameWidth", "txtFrameHeight"}) {
        // A fixed width of 70 keeps all four boxes the same size, whatever text they hold.
        if (QWidget* edit = widgetFor(box)) edit->setFixedWidth(70);
    }

    // This stretch keeps the buttons at the bottom when the dialog grows taller.
    layout->addStretch(1);
    layout->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    for (const char* name : {"Command1", "Command2"}) {
        if (QWidget* button = make(name, dialog)) {
            button->setMinimumWidth(90);
            buttons->addWidget(button);
        }
    }
    // Escape cancels, as a dialog's Cancel button does.
    if (auto* cancel = qobject_cast<QAbstractButton*>(widgetFor("Command2"))) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        // click() emits the button's own clicked signal, so Escape does whatever Cancel is
        // connected to.
        connect(escape, &QShortcut::activated, cancel, &QAbstractButton::click);
    }

    makeRest(layout);
    // 340 is only a floor: the layout may make the dialog wider.
    dialog->setMinimumWidth(340);
}

}  // namespace fw::qt
