// Stand-in for the output role until its implementation lands: every output call fails.
#include "video/video_file.h"

namespace fw::video {

// Gives VideoFile an output side on which nothing can be written. output(),
// outputVideoCodecName(), every audio, video, codec and profile setter or query, Create and both
// write calls go through unavailable(), which throws VideoError with kErrorCannotCreate. Only
// closeOutput(), which resets out_, and SetCodecSettingsDialog(), which ignores its argument,
// return normally. Cleanup paths therefore stay usable, while any attempt to configure or write a
// file fails at its first call.
struct VideoFile::Output {};

void VideoFile::OutputDeleter::operator()(Output* output) const {
    delete output;
}

namespace {
// Being noreturn lets each non-void method below end in this call without returning a value.
[[noreturn]] void unavailable() {
    throw VideoError(kErrorCannotCreate, "Writing video files is not available.");
}
}  // namespace

// Throws before touching out_, so this accessor never yields an Output reference.
VideoFile::Output& VideoFile::output() {
    unavailable();
}
// Does not throw, so it can run during teardown, and resetting an already empty out_ does nothing.
void VideoFile::closeOutput() {
    out_.reset();
}
std::string VideoFile::outputVideoCodecName() {
    unavailable();
}
void VideoFile::SetAudioFormat(std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetVideoFormat(std::int32_t, std::int32_t, double) {
    unavailable();
}
void VideoFile::IncludeAudio(bool) {
    unavailable();
}
void VideoFile::IncludeVideo(bool) {
    unavailable();
}
void VideoFile::SetAudioPCM(std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetAudioADPCM(std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetAudioALaw(std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetAudioULaw(std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetAudioGSM(std::int32_t) {
    unavailable();
}
void VideoFile::SetAudioMP3(std::int32_t, std::int32_t, std::int32_t) {
    unavailable();
}
void VideoFile::SetAVIVideo(std::int32_t, std::int32_t, double) {
    unavailable();
}
void VideoFile::SetMPEGVideo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, double) {
    unavailable();
}
void VideoFile::Create(const std::string&, int) {
    unavailable();
}
void VideoFile::WriteVideoFrame(const Bytes&) {
    unavailable();
}
void VideoFile::WriteAudio(const Bytes&) {
    unavailable();
}
std::int32_t VideoFile::AVICodecCount() {
    unavailable();
}
std::int32_t VideoFile::AVICodecIndex() {
    unavailable();
}
void VideoFile::SetAVICodecIndex(std::int32_t) {
    unavailable();
}
void VideoFile::ConfigureAVICodec() {
    unavailable();
}
std::int32_t VideoFile::WMVProfileCount() {
    unavailable();
}
std::int32_t VideoFile::WMVProfileIndex() {
    unavailable();
}
void VideoFile::SetWMVProfileIndex(std::int32_t) {
    unavailable();
}
std::string VideoFile::WMVProfileName() {
    unavailable();
}
std::int32_t VideoFile::RMCodecCount() {
    unavailable();
}
std::int32_t VideoFile::RMCodecIndex() {
    unavailable();
}
void VideoFile::SetRMCodecIndex(std::int32_t) {
    unavailable();
}
std::string VideoFile::RMCodecName() {
    unavailable();
}
// Accepts and discards the dialog setting without throwing, unlike the other setters in this file.
void VideoFile::SetCodecSettingsDialog(CodecSettingsDialog) {}

}  // namespace fw::video
