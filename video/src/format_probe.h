#pragma once

// Recognises container families by the first bytes of a file, whatever its extension. Each file
// is taken for one family at most: a file that starts as an AVI or ASF file is not MPEG, even
// when the MPEG video it carries has MPEG headers early in the file. That matters because callers
// ask the AVI, MPEG and ASF tests in that order and let the last one that answers yes decide.

#include <string>

namespace fw::video {

bool looksLikeAvi(const std::string& path);  // RIFF....AVI  (also AVIX/AVI  extended files)
// An MPEG-1/2 pack, system or sequence header anywhere in the first 64 KiB (a stream cut out of a
// longer one, or with junk before its first pack), or a transport stream's sync bytes from any
// start; failing those, the library's own demuxers reading the head of the file as an MPEG
// program, transport or video stream, so that no MPEG file the component opens is refused here.
bool looksLikeMpeg(const std::string& path);
bool looksLikeAsf(const std::string& path);  // ASF header object GUID

}  // namespace fw::video
