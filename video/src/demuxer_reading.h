#pragma once

// Opening a file for its packets and reading them one by one, as every reader of a source does.
// Internal to video/.

#include <string>

#include "ffmpeg_ptr.h"

namespace fw::video {

// Opens `path` and reads its streams' facts; raises VideoError(kErrorCannotOpen) naming the file
// and the reason.
InputContextPtr openDemuxer(const std::string& path);

// The file's next packet (of any stream not discarded) into `packet`. False at the end: the end
// of the file, or so many read errors in a row that a damaged file has nothing more to give.
bool readFilePacket(AVFormatContext& format, AVPacket& packet);

}  // namespace fw::video
