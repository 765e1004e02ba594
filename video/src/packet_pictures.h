#pragma once

// What a video packet's own bytes say about the pictures in it, for the codecs whose containers
// cannot say it: which pictures are shown before the reference decoded ahead of them (B-frames,
// stored out of display order), packets that hold two pictures (MPEG-4 "packed" B-frames) or none
// (a "not coded" MPEG-4 picture), and whether a packet decodes on its own, for AVI indexes that
// call every frame a key frame.

#include <cstdint>

struct AVCodecParameters;

namespace fw::video {

struct PacketPictures {
    int pictures = 1;       // coded pictures in the packet
    bool bFrame = false;    // the first picture is a B-frame: shown as soon as it is decoded
    bool notCoded = false;  // a placeholder without a picture of its own
    bool knowsIntra = false;
    bool intra = false;  // with knowsIntra: the packet decodes without any picture before it
    // MPEG-4: whether a lone picture is coded depends on the time resolution of the stream's
    // VOL header, which may come in an earlier packet; the first bytes of its VOP header are
    // kept for mpeg4PictureCoded, and a VOL header in this packet gives its time resolution.
    int vopTimeResolution = 0;
    std::uint8_t vopHeader[8] = {};
    int vopHeaderBytes = 0;
};

// `codec` describes the stream. Codecs the function does not know give one picture that is no
// B-frame, and knowsIntra false.
PacketPictures inspectPacket(const AVCodecParameters& codec, const std::uint8_t* data, int size);

// The vop_time_increment_resolution of the first MPEG-4 VOL header in the bytes, 0 without one.
int mpeg4TimeResolution(const std::uint8_t* data, int size);
// Whether the VOP whose header `pictures` kept is coded, at that time resolution; true when
// the header cannot tell.
bool mpeg4PictureCoded(const PacketPictures& pictures, int timeResolution);

}  // namespace fw::video
