/*
 * Opens a file with libavformat and reads its packets. Open and probe failures become
 * VideoError(kErrorCannotOpen), and a run of read errors counts as the end of the file.
 */
#include "demuxer_reading.h"

#include "open_failure.h"
#include "video/video_error.h"

namespace fw::video {

namespace {

// Read errors in a row that are taken as the end of a damaged file.
constexpr int kMaxReadErrors = 32;

}  // namespace

InputContextPtr openDemuxer(const std::string& path) {
    auto fail = [&](int code) {
        throw VideoError(kErrorCannotOpen,
                         "Cannot open '" + path + "': " + openFailureReason(code));
    };
    AVFormatContext* raw = nullptr;
    int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (code < 0) fail(code);
    // Wrapped only after a successful open; on failure avformat_open_input frees the context
    // itself.
    InputContextPtr format(raw);
    if ((code = avformat_find_stream_info(format.get(), nullptr)) < 0) fail(code);
    return format;
}

bool readFilePacket(AVFormatContext& format, AVPacket& packet) {
    int readErrors = 0;
    for (;;) {
        const int code = av_read_frame(&format, &packet);
        if (code >= 0) return true;
        // EAGAIN is retried without counting it. The error count starts at zero on each call, so
        // only failures within one call add up.
        if (code == AVERROR(EAGAIN)) continue;
        if (code == AVERROR_EOF || (format.pb && avio_feof(format.pb)) ||
            ++readErrors > kMaxReadErrors)
            return false;
    }
}

}  // namespace fw::video
