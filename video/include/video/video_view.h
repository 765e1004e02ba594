#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "video/video_file.h"

namespace fw::video {

// The preview as a model: the picture to show (RGB32, 0xffRRGGBB per pixel) and how to scale it.
// It draws nothing itself, so that it is tested without a screen: whatever displays the preview
// paints picture() into its area at placement() and repaints when onChanged is told. A frame is
// converted for the screen only when picture() is asked for it: frames shown faster than the
// screen repaints (a continuous extraction) cost a copy each, not a conversion.
class VideoView {
  public:
    struct Placement {
        int x, y, width, height;
    };

    void Clear();
    void ShowFrame(const Bytes& frame);  // raises VideoError(kErrorBadBuffer) for a foreign buffer
    int ViewSize() const { return viewSize_; }
    // -1 zoom to fit (keeps the aspect), 0 shrink to fit (never enlarges), 1, 2, 4, 8 times.
    void SetViewSize(int size);

    bool hasPicture() const { return width_ > 0; }
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }
    const std::vector<std::uint32_t>& picture() const;
    // Where the picture goes in an area of the given size (centred; may exceed the area).
    Placement placement(int areaWidth, int areaHeight) const;

    // Told whenever the picture or the view size changes.
    std::function<void()> onChanged;

  private:
    void convert() const;

    int viewSize_ = -1;
    int width_ = 0;
    int height_ = 0;
    int pixelFormat_ = -1;           // of the last frame converted, which showed it can be
    Bytes frame_;                    // the frame shown, kept until picture() converts it
    mutable bool converted_ = true;  // pixels_ holds frame_ already
    mutable std::vector<std::uint32_t> pixels_;
};

}  // namespace fw::video
