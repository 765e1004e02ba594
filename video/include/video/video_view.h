#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "video/video_file.h"

namespace fw::video {

// The preview as a model: the picture to show (RGB32, 0xffRRGGBB per pixel) and how to scale it.
// It draws nothing itself, so that it is tested without a screen: whatever displays the preview
// paints picture() into its area at placement() and repaints when onChanged is told.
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
    const std::vector<std::uint32_t>& picture() const { return pixels_; }
    // Where the picture goes in an area of the given size (centred; may exceed the area).
    Placement placement(int areaWidth, int areaHeight) const;

    // Told whenever the picture or the view size changes.
    std::function<void()> onChanged;

  private:
    int viewSize_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace fw::video
