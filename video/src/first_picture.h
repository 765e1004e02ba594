#pragma once

// Whether a video stream delivers what its header promises: a file whose header tells of
// pictures that no frame gives (a damaged download, a header patched by hand) would otherwise
// open and then give nothing on the first read. Internal to video/.

#include <string>

namespace fw::video {

enum class FirstPicture {
    Decoded,  // a picture came out
    None,     // the stream's frames were tried and none gave a picture
    Unknown,  // the file or its decoder could not be set up here; the caller decides
};

// Decodes stream `stream` of the file from its start until the first picture, trying at most
// `maxPackets` packets of it.
FirstPicture firstPicture(const std::string& path, int stream, int maxPackets);

}  // namespace fw::video
