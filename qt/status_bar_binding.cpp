#include <QLabel>
#include <QStatusBar>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {

StatusBarBinding::StatusBarBinding(ui::Control& control, QStatusBar* bar)
    : ControlBinding(control, bar), bar_(bar) {}

void StatusBarBinding::refresh(ui::Property property) {
    if (property != ui::Property::Panels) {
        ControlBinding::refresh(property);
        return;
    }
    const auto& texts = control().panels();
    while (panels_.size() < texts.size()) {
        auto* panel = new QLabel(bar_);  // owned by the status bar
        panel->setObjectName(QStringLiteral("panel%1").arg(panels_.size() + 1));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(60);
        // The first panel carries the longest texts (what the program is doing).
        bar_->addWidget(panel, panels_.empty() ? 2 : 1);
        panels_.push_back(panel);
    }
    while (panels_.size() > texts.size()) {
        delete panels_.back();
        panels_.pop_back();
    }
    for (size_t i = 0; i < texts.size(); ++i) panels_[i]->setText(toQt(texts[i]));
}

}  // namespace fw::qt
