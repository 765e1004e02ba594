#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace fw::video {
class VideoView;
}

namespace fw::qt {

// Paints the picture that the component's preview model holds, where the model places it for the
// widget's size. The picture is painted straight from the model's pixels: a paint copies no frame.
class PreviewPicture : public QWidget {
    Q_OBJECT
  public:
    PreviewPicture(video::VideoView& view, QWidget* parent);
    ~PreviewPicture() override;

    // Where the picture is painted in this widget (empty without a picture).
    QRect pictureRect() const;
    // Called when the model's picture or view size changed.
    void modelChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    video::VideoView& view_;
    // Frames can come faster than a screen shows them (continuous extraction): the picture is
    // painted at most once a screen refresh, the latest frame last.
    QElapsedTimer sincePaint_;
    QTimer pendingPaint_;
};

// The preview area: zoom to fit and shrink to fit follow the area's size; 1x to 8x pictures larger
// than the area scroll.
class PreviewArea : public QScrollArea {
    Q_OBJECT
  public:
    PreviewArea(video::VideoView& view, QWidget* parent);

    PreviewPicture* picture() const { return picture_; }

  private:
    PreviewPicture* picture_;
};

}  // namespace fw::qt
