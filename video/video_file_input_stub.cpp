// Temporary: stands in for the input role until it is merged, so the output role links.
#include "video/video_file.h"

namespace fw::video {

// Gives VideoFile an input side that never opens. input() lazily allocates an empty Input into in_
// and hands back a reference, released through InputDeleter. inputOpen() reports false,
// closeInput() does nothing, and inputVideoCodecName() yields an empty string. Every format probe,
// Open, read, seek and property query goes through missing(), which throws VideoError with
// kErrorNotOpen, so callers must treat those calls as failing rather than returning values.
struct VideoFile::Input {};
void VideoFile::InputDeleter::operator()(Input* input) const {
    delete input;
}
VideoFile::Input& VideoFile::input() {
    // Allocates only on the first call, so repeated calls return the same object.
    if (!in_) in_.reset(new Input);
    return *in_;
}
void VideoFile::closeInput() {}
bool VideoFile::inputOpen() const {
    return false;
}
std::string VideoFile::inputVideoCodecName() {
    return "";
}

namespace {
// Being noreturn lets the non-void methods below end in this call without a return statement,
// because it always throws.
[[noreturn]] void missing() {
    throw VideoError(kErrorNotOpen, "input role not built");
}
}  // namespace

// The probes throw instead of returning false, so a caller cannot use them to quietly reject a
// file.
bool VideoFile::TestFormat1(const std::string&) {
    missing();
}
bool VideoFile::TestFormat2(const std::string&) {
    missing();
}
bool VideoFile::TestFormat3(const std::string&) {
    missing();
}
bool VideoFile::IsSupportedFile(const std::string&) {
    missing();
}
void VideoFile::Open(const std::string&) {
    missing();
}
Bytes VideoFile::ReadVideoFrame() {
    missing();
}
Bytes VideoFile::ReadAudio(int) {
    missing();
}
void VideoFile::Seek(std::int32_t) {
    missing();
}
bool VideoFile::HasVideo() {
    missing();
}
bool VideoFile::HasAudio() {
    missing();
}
std::int32_t VideoFile::VideoLength() {
    missing();
}
std::int32_t VideoFile::AudioLength() {
    missing();
}
std::int32_t VideoFile::VideoPosition() {
    missing();
}
std::int32_t VideoFile::AudioPosition() {
    missing();
}
std::int32_t VideoFile::CurrentFrame() {
    missing();
}
std::int32_t VideoFile::FrameCount() {
    missing();
}
std::int32_t VideoFile::Width() {
    missing();
}
std::int32_t VideoFile::Height() {
    missing();
}
double VideoFile::FrameRate() {
    missing();
}
std::string VideoFile::AudioFormatName() {
    missing();
}
std::int32_t VideoFile::VideoBitRate() {
    missing();
}
std::int32_t VideoFile::AudioBitRate() {
    missing();
}
std::int32_t VideoFile::SampleRate() {
    missing();
}
std::int32_t VideoFile::SamplesCount() {
    missing();
}
std::int32_t VideoFile::Channels() {
    missing();
}
std::int32_t VideoFile::FormatTag() {
    missing();
}

}  // namespace fw::video
