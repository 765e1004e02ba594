/*
 * Turns an FFmpeg error code from opening a file into a reason a user can read. Codes not singled
 * out get a general reason, and the library's text for the code always follows in brackets.
 */
#include "open_failure.h"

#include "ffmpeg_ptr.h"

namespace fw::video {

std::string openFailureReason(int code) {
    std::string words;
    if (code == AVERROR(ENOENT)) {
        words = "the file does not exist";
    } else if (code == AVERROR(EACCES) || code == AVERROR(EPERM)) {
        words = "the file may not be read";
    } else if (code == AVERROR(EISDIR)) {
        words = "it is a folder, not a file";
    } else if (code == AVERROR_INVALIDDATA) {
        words = "its contents are not in a format this program reads, or it is damaged";
    } else if (code == AVERROR_EOF) {
        words = "the file ends before its headers do";
    } else if (code == AVERROR(ENOMEM)) {
        words = "there is not enough memory to read it";
    } else {
        words = "it cannot be read";
    }
    return words + " (" + ffmpegReason(code) + ")";
}

}  // namespace fw::video
