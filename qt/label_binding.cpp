/*
 * Keeps a frame's title and a label's text in step with the model's caption, and passes every
 * other property to the base ControlBinding. A link label shows its caption as one escaped link,
 * and a click on it goes to the model's click() unless the binding is quiet.
 */
#include <QGroupBox>
#include <QLabel>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {

void FrameBinding::refresh(ui::Property property) {
    if (property == ui::Property::Caption) {
        if (auto* box = qobject_cast<QGroupBox*>(widget())) box->setTitle(toQt(control().text()));
        return;
    }
    ControlBinding::refresh(property);
}

LabelBinding::LabelBinding(ui::Control& control, QLabel* label)
    : ControlBinding(control, label), label_(label) {
    if (control.kind() == ui::ControlKind::LinkLabel) {
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The model opens the address; the label only reports the click.
        connect(label, &QLabel::linkActivated, this, [this] {
            if (!quiet()) this->control().click();
        });
    } else {
        label->setTextFormat(Qt::PlainText);
    }
    // Skin labels wrap their text instead of widening the layout.
    if (control.kind() == ui::ControlKind::SkinLabel) label->setWordWrap(true);
}

void LabelBinding::refresh(ui::Property property) {
    if (property != ui::Property::Caption) {
        ControlBinding::refresh(property);
        return;
    }
    const QString text = toQt(control().text());
    if (control().kind() == ui::ControlKind::LinkLabel) {
        // Escaping keeps markup in the caption from being read as rich text. The href is never
        // followed, because the activation handler ignores it and only calls click().
        label_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    } else {
        label_->setText(text);
    }
}

}  // namespace fw::qt
