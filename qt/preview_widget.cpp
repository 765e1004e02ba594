/*
 * Draws the preview model's picture in a widget and hosts that widget in a scroll area.
 * PreviewPicture hooks the model's onChanged callback. Each change sets the minimum size for fixed
 * zooms and asks for a repaint, throttled by an elapsed timer and a single-shot timer. paintEvent
 * restarts the elapsed timer and draws the model's pixels into the rect the model places.
 * PreviewArea makes the picture its resizable scroll widget.
 */
#include "qt/preview_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "video/video_view.h"

namespace fw::qt {

namespace {
// The least time between two paints; a change inside it is deferred, not dropped.
constexpr int kRefreshMs = 16;
}  // namespace

PreviewPicture::PreviewPicture(video::VideoView& view, QWidget* parent)
    : QWidget(parent), view_(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    pendingPaint_.setSingleShot(true);
    connect(&pendingPaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    view_.onChanged = [this] { modelChanged(); };
    modelChanged();
}

PreviewPicture::~PreviewPicture() {
    // Clears the callback so that a later model change does not call into this destroyed widget.
    view_.onChanged = nullptr;
}

QRect PreviewPicture::pictureRect() const {
    if (!view_.hasPicture()) return {};
    const video::VideoView::Placement at = view_.placement(width(), height());
    return {at.x, at.y, at.width, at.height};
}

void PreviewPicture::modelChanged() {
    // At 1x to 8x the picture keeps its size: the widget grows to hold it and the area scrolls.
    const int size = view_.ViewSize();
    if (view_.hasPicture() && size > 0) {
        setMinimumSize(view_.pictureWidth() * size, view_.pictureHeight() * size);
    } else {
        setMinimumSize(0, 0);
    }
    // Example: a change 10 ms after the last paint starts the timer for the remaining 6 ms;
    // further changes in those 6 ms find it active and add nothing, and the one paint then shows
    // the latest frame.
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kRefreshMs) {
        update();
    } else if (!pendingPaint_.isActive()) {
        pendingPaint_.start(kRefreshMs - static_cast<int>(sincePaint_.elapsed()));
    }
}

void PreviewPicture::paintEvent(QPaintEvent* event) {
    sincePaint_.restart();
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const QRect target = pictureRect();
    if (target.isEmpty()) return;
    // The image borrows the model's pixels; nothing is copied before the painter scales them.
    const QImage image(reinterpret_cast<const uchar*>(view_.picture().data()), view_.pictureWidth(),
                       view_.pictureHeight(), view_.pictureWidth() * 4, QImage::Format_RGB32);
    // Smoothing only in the fit modes (view size 0 or below), where the picture is scaled freely;
    // fixed zooms are drawn without it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, view_.ViewSize() <= 0);
    painter.drawImage(target, image);
}

PreviewArea::PreviewArea(video::VideoView& view, QWidget* parent)
    : QScrollArea(parent), picture_(new PreviewPicture(view, this)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setWidget(picture_);
    setObjectName(QStringLiteral("previewArea"));
}

}  // namespace fw::qt
