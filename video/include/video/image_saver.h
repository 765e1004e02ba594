#pragma once

#include <memory>
#include <string>

#include "video/image_file.h"

namespace fw::video {

// Saves images behind the caller, on threads of its own (one per core, pictures side by side): a
// loop that reads, shows and saves frames goes on with the next frame while the last ones are
// encoded and written. No more saves wait than there are threads to take them, so memory stays at
// a few images whatever the length of the work.
class ImageSaver {
  public:
    using Save = void (ImageFile::*)(const Bytes& image, const std::string& path);

    ImageSaver();
    // Waits for the saves under way: every file started is complete (or removed) afterwards.
    ~ImageSaver();
    ImageSaver(const ImageSaver&) = delete;
    ImageSaver& operator=(const ImageSaver&) = delete;

    // Starts saving `image` to `path` with `save` and returns once it is queued (waiting while
    // every thread has a save waiting). A failure of an earlier save is raised here instead, once,
    // and this image is not saved.
    void Start(Save save, Bytes image, std::string path);
    // Waits until every save started has ended; raises the first failure not raised yet.
    void Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::video
