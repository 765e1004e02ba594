#pragma once

// The video component's transform, image writer and preview behind the extraction window's
// interfaces. Header-only and included only where the component is linked (the program's main,
// the benchmarks, the shell's tests): the window models themselves never link it.

#include <memory>

#include "extract/frame_tools.h"
#include "video/image_file.h"
#include "video/image_saver.h"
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
        saver_.Finish();
        (file_.*saveOf(format))(image, path);
    }
    // The component encodes and writes on a thread of its own, one image behind the caller.
    void SaveBehind(ImageFormat format, const video::Bytes& image,
                    const std::string& path) override {
        saver_.Start(saveOf(format), image, path);
    }
    void Finish() override { saver_.Finish(); }

  private:
    static video::ImageSaver::Save saveOf(ImageFormat format) {
        switch (format) {
            case ImageFormat::Bmp:
                return &video::ImageFile::SaveBMP;
            case ImageFormat::Gif:
                return &video::ImageFile::SaveGIF;
            case ImageFormat::Png:
                return &video::ImageFile::SavePNG;
            case ImageFormat::Jpeg:
                return &video::ImageFile::SaveJPEG;
            case ImageFormat::Tiff:
                return &video::ImageFile::SaveTIFF;
            case ImageFormat::Emf:
                return &video::ImageFile::SaveEMF;
            case ImageFormat::Wmf:
                return &video::ImageFile::SaveWMF;
            case ImageFormat::Pcx:
                return &video::ImageFile::SavePCX;
            case ImageFormat::Tga:
                return &video::ImageFile::SaveTGA;
            case ImageFormat::J2k:
                return &video::ImageFile::SaveJ2K;
            case ImageFormat::Ras:
                break;
        }
        return &video::ImageFile::SaveRAS;
    }

    video::ImageFile file_;
    // Declared last: its destructor waits for the saves under way before the rest goes.
    video::ImageSaver saver_;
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
