#include <QLineEdit>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {

TextBoxBinding::TextBoxBinding(ui::Control& control, QLineEdit* edit)
    : ControlBinding(control, edit), edit_(edit) {
    // Only the user's typing counts as a change; the model's own setText raises change itself.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!quiet()) this->control().setText(fromQt(text));
    });
}

void TextBoxBinding::refresh(ui::Property property) {
    switch (property) {
        case ui::Property::Caption: {
            const QString text = toQt(control().text());
            if (edit_->text() != text) edit_->setText(text);
            break;
        }
        case ui::Property::ReadOnly:
            edit_->setReadOnly(control().readOnly());
            break;
        default:
            ControlBinding::refresh(property);
    }
}

}  // namespace fw::qt
