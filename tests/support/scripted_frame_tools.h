#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extract/frame_tools.h"
#include "video/video_error.h"

namespace fw::test {

// Transform, image writer and preview of the extraction window whose work is recorded: the image
// of a frame is the frame's bytes with 0xEE in front, saves are listed (and can be made to fail),
// and the preview keeps the frame it shows and its view size.
struct FrameToolsScript {
    struct Save {
        extract::ImageFormat format;
        video::Bytes image;
        std::string path;
    };
    std::vector<std::string> calls;  // "SetFrame", "GetImage", "Save <path>", "ShowFrame", ...
    std::vector<Save> saves;
    std::optional<video::VideoError> saveFailure;  // every save raises it while set
    // Saves behind the caller as the component's writer does: SaveBehind records the save, and
    // its failure is raised by the next SaveBehind, Save or Finish instead.
    bool savesBehind = false;
    int failFromSave = 0;  // with savesBehind: this SaveBehind (1-based) and all after it fail
    int savesBehindCalled = 0;
    std::optional<video::VideoError> pendingFailure;
    video::Bytes shown;  // what the preview shows ("" after Clear)
    int viewSize = -1;
    int transforms = 0;  // how many transforms the window made

    extract::FrameTools tools();
};

}  // namespace fw::test
