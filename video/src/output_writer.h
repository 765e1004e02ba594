#pragma once

#include <memory>

#include "buffers.h"
#include "encoder_settings.h"

namespace fw::video {

// One output file being written: the container, its encoders and the clock that places frames
// and audio blocks. The file and the encoders open in the constructor (failures raise
// kErrorCannotCreate); the streams and the header are written with the first frame or block, so
// that streams left out after creation are not in the file.
class OutputWriter {
  public:
    explicit OutputWriter(const OutputSettings& settings);
    ~OutputWriter();  // closes the file if `close` was not called, ignoring failures
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    void includeVideo(bool include);  // no effect once the header is written
    void includeAudio(bool include);
    // `frame` and `block` view the bytes of `storage`, which the writer keeps while it needs them
    // and then hands back for reuse.
    void writeVideo(const FrameView& frame, Bytes&& storage);
    void writeAudio(const AudioView& block, Bytes&& storage);
    // Flushes the encoders, writes the trailer and closes the file, so it is valid whenever it is
    // closed. Raises kErrorEncode after closing when something could not be written.
    void close();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
