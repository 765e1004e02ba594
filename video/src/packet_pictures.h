#pragma once

// What a video packet's own bytes say about the pictures in it, for the codecs whose containers
// cannot say it: which pictures are shown before the reference decoded ahead of them (B-frames,
// stored out of display order), packets that hold two pictures (MPEG-4 "packed" B-frames) or none
// (a "not coded" MPEG-4 picture), and whether a packet decodes on its own, for AVI indexes that
// call every frame a key frame.

#include <cstdint>

namespace fw::video {

struct PacketPictures {
    int pictures = 1;       // coded pictures in the packet
    bool bFrame = false;    // the first picture is a B-frame: shown as soon as it is decoded
    bool notCoded = false;  // a placeholder without a picture of its own
    bool knowsIntra = false;
    bool intra = false;  // with knowsIntra: the packet decodes without any picture before it
};

// `codecId` is the AVCodecID of the stream. Codecs the function does not know give one picture
// that is no B-frame, and knowsIntra false.
PacketPictures inspectPacket(int codecId, const std::uint8_t* data, int size);

}  // namespace fw::video
