#pragma once

#include <string>

namespace fw::bench {

// The frames an extraction wrote into `folder`: Frame<n>.<extension>, n counting up from `first`.
struct FrameFiles {
    long count = 0;
    long first = 0;
};

FrameFiles frameFiles(const std::string& folder, const std::string& extension);

// The mean PSNR in dB (luma and chroma together, infinite for equal pictures) of the frames in
// `folder` against the source decoded by the ffmpeg tool, frame by frame in order, both sides
// brought to the source's YUV 4:2:0; NaN when the tool could not tell.
double meanPsnr(const std::string& source, const std::string& folder, const std::string& extension);

}  // namespace fw::bench
