#pragma once

// Converts pictures to the pixel format an encoder or the preview needs, at the same size. The
// conversion context and the target frame are kept while the size and formats stay the same, so
// a run of equal frames pays for setting them up once.

#include <memory>

#include "image_buffer.h"

struct AVFrame;

namespace fw::video {

class PictureConverter {
  public:
    PictureConverter();
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // The converted picture stays valid until the next call. Raises VideoError(`errorNumber`)
    // when the conversion is not possible.
    AVFrame& convert(const PictureView& picture, int pixelFormat, std::uint32_t errorNumber);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
