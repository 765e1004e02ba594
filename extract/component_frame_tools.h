#pragma once

// The video component's transform, image writer and preview behind the extraction window's
// interfaces. Header-only and included only where the component is linked (the program's main,
// the benchmarks, the shell's tests): the window models themselves never link it.

#include <memory>

#include "extract/frame_tools.h"
#include "video/image_file.h"
#include "video/video_transform.h"
#include "video/video_view.h"

namespace fw::extract {

class ComponentTransform : public FrameTransform {
  public:
    void SetFrame(const video::Bytes& frame) override { transform_.SetFrame(frame); }
    video::Bytes GetImage() override { return transform_.GetImage(); }

  private:
    video::VideoTransform transform_;
};

class ComponentImageWriter : public ImageWriter {
  public:
    void Save(ImageFormat format, const video::Bytes& image, const std::string& path) override {
        switch (format) {
            case ImageFormat::Bmp:
                return file_.SaveBMP(image, path);
            case ImageFormat::Gif:
                return file_.SaveGIF(image, path);
            case ImageFormat::Png:
                return file_.SavePNG(image, path);
            case ImageFormat::Jpeg:
                return file_.SaveJPEG(image, path);
            case ImageFormat::Tiff:
                return file_.SaveTIFF(image, path);
            case ImageFormat::Emf:
                return file_.SaveEMF(image, path);
            case ImageFormat::Wmf:
                return file_.SaveWMF(image, path);
            case ImageFormat::Pcx:
                return file_.SavePCX(image, path);
            case ImageFormat::Tga:
                return file_.SaveTGA(image, path);
            case ImageFormat::J2k:
                return file_.SaveJ2K(image, path);
            case ImageFormat::Ras:
                return file_.SaveRAS(image, path);
        }
    }

  private:
    video::ImageFile file_;
};

class ComponentPreview : public FramePreview {
  public:
    void Clear() override { view_.Clear(); }
    void ShowFrame(const video::Bytes& frame) override { view_.ShowFrame(frame); }
    int ViewSize() const override { return view_.ViewSize(); }
    void SetViewSize(int size) override { view_.SetViewSize(size); }
    video::VideoView* componentView() override { return &view_; }

  private:
    video::VideoView view_;
};

inline FrameTools ComponentFrameTools() {
    FrameTools tools;
    tools.makeTransform = [] { return std::make_unique<ComponentTransform>(); };
    tools.makeImageWriter = [] { return std::make_unique<ComponentImageWriter>(); };
    tools.makePreview = [] { return std::make_unique<ComponentPreview>(); };
    return tools;
}

}  // namespace fw::extract
