/*
 * Binds a combo box to a control of kind ComboEdit, ComboList or ImageCombo. The constructor sends
 * the user's choices and typing into the model, and refresh copies the model's items, chosen index
 * and text back into the box. Every refresh runs with the box's signals blocked by the base class,
 * so refilling or re-selecting never comes back as a user choice.
 */
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {

ComboBinding::ComboBinding(ui::Control& control, QComboBox* combo)
    : ControlBinding(control, combo), combo_(combo) {
    const bool editable = control.kind() == ui::ControlKind::ComboEdit;
    combo->setEditable(editable);
    // Pressing Enter in an edit combo adds no entry to the box, so the model's item list stays the
    // only source of entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (control.kind() == ui::ControlKind::ImageCombo) combo->setIconSize(QSize(20, 14));
    // activated fires only on user action, not on setCurrentIndex. The range check keeps an index
    // the model does not hold from reaching setListIndex.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        if (quiet() || index < 0 || index >= this->control().itemCount()) return;
        auto& model = this->control();
        if (index != model.listIndex()) {
            model.setListIndex(index);
        } else if (model.kind() == ui::ControlKind::ComboEdit &&
                   model.text() != model.items()[static_cast<size_t>(index)]) {
            // Picking the chosen entry again after typing over it brings its text back.
            model.setText(model.items()[static_cast<size_t>(index)]);
        }
    });
    if (editable) {
        // textEdited fires for typing only, not for setEditText, so the text refresh copies in
        // does not loop back into the model.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!quiet()) this->control().setText(fromQt(text));
        });
    }
}

void ComboBinding::fillItems() {
    const QSignalBlocker blocker(combo_);
    combo_->clear();
    const auto& items = control().items();
    const auto& images = control().images();
    const auto& itemImages = control().itemImages();
    for (size_t i = 0; i < items.size(); ++i) {
        // Image numbers are 1-based: image 3 shows images[2]. An item with no entry in itemImages,
        // with 0, or with a number above images.size() gets text only.
        const int image = i < itemImages.size() ? itemImages[i] : 0;
        if (image >= 1 && image <= static_cast<int>(images.size())) {
            combo_->addItem(QIcon(toQt(images[static_cast<size_t>(image - 1)])), toQt(items[i]));
        } else {
            combo_->addItem(toQt(items[i]));
        }
    }
}

void ComboBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Items:
            fillItems();
            // clear() left the box with no current entry, so after refilling, the chosen index and
            // the edit text must be applied again.
            [[fallthrough]];
        case ui::Property::ListIndex:
        case ui::Property::Caption:
            if (combo_->currentIndex() != control().listIndex()) {
                combo_->setCurrentIndex(control().listIndex());
            }
            // An edit combo's text may differ from its chosen entry (typed over, or set alone).
            if (combo_->isEditable() && combo_->currentText() != toQt(control().text())) {
                combo_->setEditText(toQt(control().text()));
            }
            break;
        default:
            ControlBinding::refresh(property);
    }
}

}  // namespace fw::qt
