#include "qt/decompile_window_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

#include "extract/frm_decompile.h"
#include "qt/preview_widget.h"

namespace fw::qt {

DecompileWindowView::DecompileWindowView(ui::Form& frmDecompile)
    : FormWindow(frmDecompile, makeDialogWindow()) {
    QWidget* dialog = window();
    auto* layout = new QVBoxLayout(dialog);
    const auto row = [](QBoxLayout* into, std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets) {
            if (widget != nullptr) line->addWidget(widget);
        }
        line->addStretch(1);
        into->addLayout(line);
        return line;
    };

    if (QWidget* facts = make("Frame3", dialog)) {
        auto* inner = new QVBoxLayout(facts);
        row(inner, {make("LabelFrameCount", facts), make("LabelFrameWidth", facts),
                    make("LabelFrameHeight", facts)});
        layout->addWidget(facts);
    }

    if (QWidget* previewFrame = make("Frame1", dialog)) {
        auto* inner = new QVBoxLayout(previewFrame);
        if (QWidget* area = make("VideoView1", previewFrame)) {
            area->setMinimumSize(352, 288);
            auto* decompile = dynamic_cast<extract::FrmDecompile*>(&frmDecompile);
            if (video::VideoView* model =
                    decompile ? decompile->preview().componentView() : nullptr) {
                auto* areaLayout = new QVBoxLayout(area);
                areaLayout->setContentsMargins(0, 0, 0, 0);
                preview_ = new PreviewArea(*model, area);
                areaLayout->addWidget(preview_);
            }
            inner->addWidget(area, 1);
        }
        if (auto* slider = qobject_cast<QSlider*>(make("SliderPosition", previewFrame))) {
            // A drag seeks once, where it is let go; keys and clicks on the groove seek at once.
            slider->setTracking(false);
            inner->addWidget(slider);
        }
        row(inner, {make("Label12", previewFrame, 0), make("comboVideoSize", previewFrame),
                    make("cmdPlayStopPlay", previewFrame), make("cmdNextFrame", previewFrame)});
        row(inner, {make("Label1", previewFrame)});
        layout->addWidget(previewFrame, 1);
    }

    if (QWidget* extract = make("Frame2", dialog)) {
        auto* inner = new QVBoxLayout(extract);
        row(inner, {make("Label12", extract, 1), make("cmbFormat", extract),
                    make("cmdExtractFrame", extract), make("cmdContExtraction", extract)});
        layout->addWidget(extract);
    }

    auto* bottom = new QHBoxLayout;
    if (QWidget* batch = make("Label3", dialog)) bottom->addWidget(batch);
    bottom->addStretch(1);
    if (QWidget* close = make("cmdClose", dialog)) {
        close->setMinimumWidth(90);
        bottom->addWidget(close);
    }
    layout->addLayout(bottom);
    make("Timer1", dialog);

    // The readout and the batch line stay on one line each.
    for (const char* name : {"Label1", "Label3"}) {
        if (auto* label = qobject_cast<QLabel*>(widgetFor(name))) label->setWordWrap(false);
    }
    // The readout changes with every frame shown, hundreds of times a second during a continuous
    // extraction: at a fixed size, a new text only repaints it instead of laying out the whole
    // window again (measuring the text, resizing every row) each time.
    if (auto* readout = qobject_cast<QLabel*>(widgetFor("Label1"))) {
        const QString longest =
            QStringLiteral("Current Time: 00000000ms    Current Frame: 0000000");
        readout->setFixedSize(
            readout->fontMetrics().horizontalAdvance(longest) + 2 * readout->margin() + 8,
            readout->sizeHint().height());
    }

    makeRest(layout);
    dialog->resize(560, 600);
}

}  // namespace fw::qt
