#pragma once

// PNG files of RGB pictures, compressed on every core: the rows are cut into runs that are
// deflated side by side, each primed with the 32 KB before it, and joined into one zlib stream.
// The result is an ordinary PNG (unfiltered rows, default compression, as the library's own
// encoder writes them), made in about the time of one run instead of the whole picture.

#include <cstdint>
#include <memory>

#include "video/video_file.h"

namespace fw::video {

class PngWriter {
  public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The whole file, valid until the next call. Its working memory is kept between calls, so a
    // run of pictures of one size allocates nothing. Raises VideoError(kErrorImage) when it
    // cannot be made.
    const Bytes& encode(const std::uint8_t* rgb, int width, int height, int linesize);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
