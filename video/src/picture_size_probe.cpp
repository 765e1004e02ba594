#include "picture_size_probe.h"

#include "ffmpeg_ptr.h"
#include "stream_reader.h"
#include "video/video_error.h"

namespace fw::video {

PictureSize decodedPictureSize(const std::string& path, int stream) {
    try {
        StreamReader reader(path, stream, false);
        if (const AVFrame* frame = reader.next()) return {frame->width, frame->height};
    } catch (const VideoError&) {
        // A stream that cannot be read has no size to tell.
    }
    return {};
}

}  // namespace fw::video
