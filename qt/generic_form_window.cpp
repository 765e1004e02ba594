/*
 * Lays out any form's controls without a hand-made arrangement. Each control, in the form's order,
 * gets a row in the vertical layout of its container frame, or in the window's layout when that
 * frame has no layout yet. A label leaves its row open so the next field in the same layout joins
 * it, and an up-down control joins its buddy's row. The three maps carry this state from one
 * control to the next.
 */
#include <QBoxLayout>
#include <QLabel>
#include <map>

#include "qt/form_window.h"

namespace fw::qt {
namespace {

bool isLabel(ui::ControlKind kind) {
    return kind == ui::ControlKind::Label || kind == ui::ControlKind::SkinLabel;
}

bool isField(ui::ControlKind kind) {
    using K = ui::ControlKind;
    return kind == K::TextBox || kind == K::ComboEdit || kind == K::ComboList ||
           kind == K::ImageCombo || kind == K::Slider;
}

}  // namespace

GenericFormWindow::GenericFormWindow(ui::Form& form) : FormWindow(form, makeDialogWindow()) {
    auto* root = new QVBoxLayout(window());
    std::map<const ui::Control*, QBoxLayout*> frameLayouts;
    std::map<QBoxLayout*, QHBoxLayout*> openRow;  // a label waiting for its field, per layout
    std::map<const ui::Control*, QHBoxLayout*> rowOf;
    for (const auto& owned : form.controls()) {
        ui::Control& control = *owned;
        // A container only has a layout here if it came earlier in the order as a Frame that made
        // a widget; otherwise the control falls back to the root layout.
        auto frame =
            control.container() ? frameLayouts.find(control.container()) : frameLayouts.end();
        QBoxLayout* into = frame != frameLayouts.end() ? frame->second : root;
        QWidget* widget = make(control, into->parentWidget());
        // A control that make() turns into no widget takes no row and leaves any open label row as
        // it was.
        if (widget == nullptr) continue;
        const auto kind = control.kind();
        if (kind == ui::ControlKind::Frame) frameLayouts[&control] = new QVBoxLayout(widget);
        if (kind == ui::ControlKind::UpDown && control.buddy() && rowOf.count(control.buddy())) {
            rowOf[control.buddy()]->addWidget(widget);
            continue;
        }
        // Example: a Label then a TextBox in the same layout share one row, with the label at
        // stretch 0 and the field taking the rest.
        if (isField(kind) && openRow.count(into)) {
            openRow[into]->addWidget(widget, 1);
            rowOf[&control] = openRow[into];
            openRow.erase(into);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(widget, isLabel(kind) ? 0 : 1);
        into->addLayout(row);
        rowOf[&control] = row;
        if (isLabel(kind)) {
            openRow[into] = row;
        } else {
            openRow.erase(into);
        }
    }
}

}  // namespace fw::qt
