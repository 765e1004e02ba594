#pragma once

// Turns a video stream's packets, in the order the file stores them, into the frames a reader
// sees in display order: their times, the frames that only repeat the picture before them, and
// the key frames a seek may start decoding from.

#include <cstdint>
#include <vector>

#include "input_index.h"
#include "packet_pictures.h"

struct AVStream;

namespace fw::video {

struct VideoPacket {
    std::int64_t pts;  // AV_NOPTS_VALUE when the container does not tell
    std::int64_t dts;
    std::int64_t duration;
    std::int64_t pos;  // byte position in the file, -1 when unknown
    bool key;          // the container calls it a key frame
    bool empty;        // a chunk without data: the picture before it is shown again
    PacketPictures pictures;
};

// `lengthFromHeader`: the stream's frame count in the file's header can be trusted (the file has
// an index, so it was finished), and frames missing after the last packet were empty chunks.
void buildVideoIndex(const AVStream* stream, std::vector<VideoPacket>& packets, VideoIndex& video,
                     bool lengthFromHeader);

}  // namespace fw::video
