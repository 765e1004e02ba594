#pragma once

// Names and tags of codecs as users know them, for the information readouts.

#include <cstdint>
#include <string>

namespace fw::video {

// A codec's name as people know it ("MPEG-4 Part 2", "MP3"), from its FFmpeg codec id.
std::string knownCodecName(int codecId);
// The WAVE format tag of an audio codec (0x55 MP3, 1 PCM ...), 0 when it has none.
std::int32_t waveFormatTag(int codecId);

}  // namespace fw::video
