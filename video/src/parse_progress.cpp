/*
 * Turns each packet read into a percent that only rises and is capped at 99.
 */
#include "parse_progress.h"

#include <algorithm>

namespace fw::video {

int ParseProgress::update(std::int64_t position, std::int64_t packetBytes) {
    if (fileSize_ <= 0) return percent_;
    consumed_ += std::max<std::int64_t>(packetBytes, 0);
    if (position < lastPosition_) jumping_ = true;
    lastPosition_ = std::max(lastPosition_, position);
    // After any backward jump, the summed packet bytes decide: 300 of 1000 bytes gives 30 percent.
    const std::int64_t done = jumping_ ? consumed_ : position;
    const int percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / fileSize_, 0, 99));
    percent_ = std::max(percent_, percent);
    return percent_;
}

}  // namespace fw::video
