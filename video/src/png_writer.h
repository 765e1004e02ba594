#pragma once

// PNG files of RGB pictures. The rows are left unfiltered and deflated at the usual level, as
// the library's own encoder writes them, but with a compressor that takes about half its time
// for files within a few percent of the same size: compressing is nearly all of a PNG save.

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
