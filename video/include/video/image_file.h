#pragma once

#include <memory>
#include <string>

#include "video/video_file.h"

namespace fw::video {

// Saves an image buffer of VideoTransform to a file, one operation per format. A save that fails
// raises VideoError(kErrorImage) with the reason; an existing file is replaced.
class ImageFile {
  public:
    ImageFile();
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    void SaveBMP(const Bytes& image, const std::string& path);
    void SaveGIF(const Bytes& image, const std::string& path);  // palette fitted to the picture
    void SaveJPEG(const Bytes& image, const std::string& path);
    void SavePNG(const Bytes& image, const std::string& path);
    void SaveTIFF(const Bytes& image, const std::string& path);
    void SaveWMF(const Bytes& image, const std::string& path);  // metafile embedding a bitmap
    void SaveEMF(const Bytes& image, const std::string& path);  // metafile embedding a bitmap
    void SavePCX(const Bytes& image, const std::string& path);
    void SaveTGA(const Bytes& image, const std::string& path);
    void SaveRAS(const Bytes& image, const std::string& path);  // Sun raster
    void SaveJ2K(const Bytes& image, const std::string& path);  // JPEG 2000 code stream

  private:
    // Encoders and conversions kept between saves of pictures of equal size.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
