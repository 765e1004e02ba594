#pragma once

#include <functional>
#include <memory>
#include <string>

#include "video/video_file.h"

namespace fw::video {
class VideoView;
}

namespace fw::extract {

// The parts of the video component the extraction window works with besides its video file: the
// transform that makes an image of a frame, the image writer and the preview. The window sees
// them through these interfaces, so that it is tested with scripted parts and links no codec;
// extract/component_frame_tools.h puts the component's own classes behind them.

class FrameTransform {
  public:
    virtual ~FrameTransform() = default;
    virtual void SetFrame(const video::Bytes& frame) = 0;
    virtual video::Bytes GetImage() = 0;
};

// The eleven save operations, in the order of the window's format list.
enum class ImageFormat { Bmp, Gif, Png, Jpeg, Tiff, Emf, Wmf, Pcx, Tga, J2k, Ras };

class ImageWriter {
  public:
    virtual ~ImageWriter() = default;
    // Writes `image` in `format` to `path`; raises video::VideoError when it cannot.
    virtual void Save(ImageFormat format, const video::Bytes& image, const std::string& path) = 0;
    // Starts writing and may return before the file is done, for a loop that goes on with the
    // next frame meanwhile: the file is complete, or its failure raised (once), by a later
    // SaveBehind, Save or Finish. A writer that cannot work behind the caller saves at once.
    virtual void SaveBehind(ImageFormat format, const video::Bytes& image,
                            const std::string& path) {
        Save(format, image, path);
    }
    // Waits for the saves started behind; raises the first failure not raised yet.
    virtual void Finish() {}
};

class FramePreview {
  public:
    virtual ~FramePreview() = default;
    virtual void Clear() = 0;
    virtual void ShowFrame(const video::Bytes& frame) = 0;
    virtual int ViewSize() const = 0;
    virtual void SetViewSize(int size) = 0;
    // The component's preview model that a screen paints, when this preview is the component's.
    virtual video::VideoView* componentView() { return nullptr; }
};

// How the window makes its parts. A part left unset is made inert: a transform whose image is
// the frame itself, a writer that refuses every save, a preview that only keeps its view size.
struct FrameTools {
    std::function<std::unique_ptr<FrameTransform>()> makeTransform;
    std::function<std::unique_ptr<ImageWriter>()> makeImageWriter;
    std::function<std::unique_ptr<FramePreview>()> makePreview;

    std::unique_ptr<FrameTransform> transform() const;
    std::unique_ptr<ImageWriter> imageWriter() const;
    std::unique_ptr<FramePreview> preview() const;
};

}  // namespace fw::extract
