#pragma once

#include <QDialog>

#include "video/video_file.h"

class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace fw::qt {

// The AVI codec's settings: quality (slider) or bit rate (spin box), whichever the codec offers,
// and the key-frame interval; OK keeps the edits, Cancel drops them.
class CodecSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CodecSettingsDialog(const video::CodecSettings& settings, QWidget* parent = nullptr);

    // The settings as the dialog's controls now hold them.
    video::CodecSettings settings() const;

    QSlider* qualitySlider() const { return quality_; }
    QSpinBox* bitRateBox() const { return bitRate_; }
    QSpinBox* keyFrameBox() const { return keyFrames_; }
    QRadioButton* qualityChoice() const { return useQuality_; }
    QRadioButton* bitRateChoice() const { return useBitRate_; }

  private:
    void updateEnabled();

    video::CodecSettings initial_;
    QSlider* quality_ = nullptr;
    QLabel* qualityValue_ = nullptr;
    QSpinBox* bitRate_ = nullptr;
    QSpinBox* keyFrames_ = nullptr;
    QRadioButton* useQuality_ = nullptr;
    QRadioButton* useBitRate_ = nullptr;
};

// The dialog as video::VideoFile::SetCodecSettingsDialog takes it: edits `settings` and returns
// true on OK; on Cancel returns false and leaves them as they were.
bool editCodecSettings(video::CodecSettings& settings);

}  // namespace fw::qt
