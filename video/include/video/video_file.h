#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "video/video_error.h"

namespace fw::video {

// Frames, audio blocks and images travel as byte arrays whose layout is the component's
// (video/buffers.h). An empty array from a read means the stream has ended.
using Bytes = std::vector<std::uint8_t>;

// Container codes for Create.
enum OutputType : int { OutputAvi = 1, OutputMpeg = 2, OutputWmv = 3, OutputRealMedia = 4 };

// Settings of an AVI video codec, edited through a dialog that the caller installs with
// VideoFile::SetCodecSettingsDialog: the component shows no window of its own.
struct CodecSettings {
    std::string codecName;
    bool hasQuality = false;  // quality 1 (smallest) .. 100 (best)
    int quality = 75;
    bool hasBitRate = false;  // kbit/s, used when quality is not chosen
    int bitRateKbps = 0;
    bool useBitRate = false;
    bool hasKeyFrameInterval = false;
    int keyFrameInterval = 0;  // frames between key frames, 0 = codec's default
};
// Shows the dialog; returns false when the user cancelled (settings then stay as they were).
using CodecSettingsDialog = std::function<bool(CodecSettings&)>;

// One video file, in the input role (Open, reads, seeks, facts) or the output role (set-up,
// Create, writes, Close). Positions and lengths are milliseconds; codec and profile indexes are
// 1-based. Every failure is raised as VideoError. Every operation is virtual so that callers can
// be tested with a scripted file; NewVideoFile (video/video_component.h) makes the real one.
class VideoFile {
  public:
    VideoFile() = default;
    virtual ~VideoFile() = default;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Raised while Open parses the file, with the percent done.
    std::function<void(int percent)> ParsingVideoFile;

    // ---- input role ----
    virtual bool TestFormat1(const std::string& path) = 0;  // AVI family, by content
    virtual bool TestFormat2(
        const std::string& path) = 0;  // MPEG program/system/elementary streams
    virtual bool TestFormat3(const std::string& path) = 0;  // ASF (WMV/WMA)
    virtual bool IsSupportedFile(const std::string& path) = 0;
    virtual void Open(const std::string& path) = 0;
    virtual void Close() = 0;  // both roles; harmless on a closed or never-opened object
    virtual Bytes ReadVideoFrame() = 0;
    virtual Bytes ReadAudio(int blockSize) = 0;
    virtual void Seek(std::int32_t positionMs) = 0;
    virtual bool HasVideo() = 0;
    virtual bool HasAudio() = 0;
    virtual std::int32_t VideoLength() = 0;
    virtual std::int32_t AudioLength() = 0;
    virtual std::int32_t VideoPosition() = 0;
    virtual std::int32_t AudioPosition() = 0;
    virtual std::int32_t CurrentFrame() = 0;  // 1 for the first frame of the file
    virtual std::int32_t FrameCount() = 0;
    virtual std::int32_t Width() = 0;
    virtual std::int32_t Height() = 0;
    virtual double FrameRate() = 0;
    // Input: the source's video codec; output: the selected AVI codec's name.
    virtual std::string VideoCodecName() = 0;
    virtual std::string AudioFormatName() = 0;
    virtual std::int32_t VideoBitRate() = 0;  // kbit/s
    virtual std::int32_t AudioBitRate() = 0;  // kbit/s
    virtual std::int32_t SampleRate() = 0;
    virtual std::int32_t SamplesCount() = 0;
    virtual std::int32_t Channels() = 0;
    virtual std::int32_t FormatTag() = 0;  // WAVE format tag of the audio codec

    // ---- output role, set up in this order, then Create, writes and Close ----
    virtual void SetAudioFormat(std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetVideoFormat(std::int32_t width, std::int32_t height, double frameRate) = 0;
    virtual void IncludeAudio(bool include) = 0;
    virtual void IncludeVideo(bool include) = 0;
    virtual void SetAudioPCM(std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetAudioADPCM(std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetAudioALaw(std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetAudioULaw(std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetAudioGSM(std::int32_t sampleRate) = 0;
    virtual void SetAudioMP3(std::int32_t kbps, std::int32_t sampleRate, std::int32_t channels) = 0;
    virtual void SetAVIVideo(std::int32_t width, std::int32_t height, double frameRate) = 0;
    // version 1 (MPEG-1 system stream) or 2 (MPEG-2 program stream); bit rate in kbit/s.
    virtual void SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                              std::int32_t height, double frameRate) = 0;
    // MP2 bit rate in kbit/s of an MPEG output's audio; 0 leaves the component's choice.
    virtual void SetMPEGAudio(std::int32_t kbps) = 0;
    virtual void Create(const std::string& path, int outputType) = 0;
    // Taken by value: a caller done with a frame or block moves it in, and the component keeps
    // or reuses its storage instead of copying it.
    virtual void WriteVideoFrame(Bytes frame) = 0;
    virtual void WriteAudio(Bytes block) = 0;
    // Close of the output in two halves, for a caller that keeps its window painting meanwhile:
    // the encoders' held-back frames, the trailer and the closing of the file go on behind
    // FinishOutput, which returns at once; the output takes no writes after it. OutputFinished
    // waits at most `waitMs` and is true once the file is complete, raising (once) what went
    // wrong. Close (or Create) in between waits for the end. Both are harmless with no output.
    virtual void FinishOutput() = 0;
    virtual bool OutputFinished(std::int32_t waitMs) = 0;

    // Codec lists of the output role.
    virtual std::int32_t AVICodecCount() = 0;
    virtual std::int32_t AVICodecIndex() = 0;
    virtual void SetAVICodecIndex(std::int32_t index) = 0;
    virtual void ConfigureAVICodec() = 0;  // raises VideoError kErrorNoSettings when it has none
    virtual std::int32_t WMVProfileCount() = 0;
    virtual std::int32_t WMVProfileIndex() = 0;
    virtual void SetWMVProfileIndex(std::int32_t index) = 0;
    virtual std::string WMVProfileName() = 0;
    virtual std::int32_t RMCodecCount() = 0;
    virtual std::int32_t RMCodecIndex() = 0;
    virtual void SetRMCodecIndex(std::int32_t index) = 0;
    virtual std::string RMCodecName() = 0;

    // Installs the dialog ConfigureAVICodec shows; without one it raises kErrorNoSettings.
    static void SetCodecSettingsDialog(CodecSettingsDialog dialog);
};

}  // namespace fw::video
