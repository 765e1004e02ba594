#include <QLabel>
#include <QStatusBar>
#include <memory>

#include "qt/control_bindings.h"
#include "qt/qt_text.h"

namespace fw::qt {
namespace {

// The narrow panels hold a word and a clock or a percentage ("Remaining: 00:01:30"): room for
// about this many characters keeps them from jumping as their figures change.
constexpr int kNarrowPanelCharacters = 22;

}  // namespace

StatusBarBinding::StatusBarBinding(ui::Control& control, QStatusBar* bar)
    : ControlBinding(control, bar), bar_(bar) {}

void StatusBarBinding::makePanels(size_t count) {
    for (QLabel* panel : panels_) {
        bar_->removeWidget(panel);
        const std::unique_ptr<QLabel> gone(panel);
    }
    panels_.clear();
    for (size_t i = 0; i < count; ++i) {
        auto* panel = new QLabel(bar_);  // owned by the status bar
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * kNarrowPanelCharacters);
        // The last panel says what the program is doing ("Reading  <file name>..."): it takes
        // all the room the others leave. Its minimum stays that of the others, so that a long
        // file name is cut off instead of widening the window.
        const bool last = i + 1 == count;
        bar_->addWidget(panel, last ? 1 : 0);
        panels_.push_back(panel);
    }
}

void StatusBarBinding::refresh(ui::Property property) {
    if (property != ui::Property::Panels) {
        ControlBinding::refresh(property);
        return;
    }
    const auto& texts = control().panels();
    if (panels_.size() != texts.size()) makePanels(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) panels_[i]->setText(toQt(texts[i]));
}

}  // namespace fw::qt
