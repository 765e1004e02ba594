/*
 * Gives FrameTools its fallback parts: each accessor calls the part's maker when one is set and
 * otherwise builds the matching inert class defined here.
 */
#include "extract/frame_tools.h"

#include "video/video_error.h"

namespace fw::extract {

namespace {

class InertTransform : public FrameTransform {
  public:
    void SetFrame(const video::Bytes& frame) override { frame_ = frame; }
    // Returns the bytes last set, unchanged; empty before any SetFrame.
    video::Bytes GetImage() override { return frame_; }

  private:
    video::Bytes frame_;
};

class InertWriter : public ImageWriter {
  public:
    void Save(ImageFormat, const video::Bytes&, const std::string& path) override {
        // Only Save is overridden, so the inherited SaveBehind raises at once through it and
        // Finish has nothing to wait for.
        throw video::VideoError(video::kErrorImage, "No image writer is available for " + path);
    }
};

class InertPreview : public FramePreview {
  public:
    void Clear() override {}
    void ShowFrame(const video::Bytes&) override {}
    int ViewSize() const override { return size_; }
    void SetViewSize(int size) override { size_ = size; }

  private:
    // ViewSize reports -1 until SetViewSize is called; the value is only stored.
    int size_ = -1;
};

}  // namespace

std::unique_ptr<FrameTransform> FrameTools::transform() const {
    if (makeTransform) return makeTransform();
    return std::make_unique<InertTransform>();
}

std::unique_ptr<ImageWriter> FrameTools::imageWriter() const {
    if (makeImageWriter) return makeImageWriter();
    return std::make_unique<InertWriter>();
}

std::unique_ptr<FramePreview> FrameTools::preview() const {
    if (makePreview) return makePreview();
    return std::make_unique<InertPreview>();
}

}  // namespace fw::extract
