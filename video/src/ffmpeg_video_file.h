#pragma once

#include <memory>
#include <string>

#include "video/video_file.h"

namespace fw::video {

// The component's video file over FFmpeg. Destroying it closes both roles, so an output being
// written is always finalised.
class FfmpegVideoFile final : public VideoFile {
  public:
    FfmpegVideoFile();
    ~FfmpegVideoFile() override;

    // ---- input role ----
    bool TestFormat1(const std::string& path) override;  // AVI family, by content
    bool TestFormat2(const std::string& path) override;  // MPEG program/system/elementary streams
    bool TestFormat3(const std::string& path) override;  // ASF (WMV/WMA)
    bool IsSupportedFile(const std::string& path) override;
    void Open(const std::string& path) override;
    void Close() override;  // both roles; harmless on a closed or never-opened object
    Bytes ReadVideoFrame() override;
    Bytes ReadAudio(int blockSize) override;
    void Seek(std::int32_t positionMs) override;
    bool HasVideo() override;
    bool HasAudio() override;
    std::int32_t VideoLength() override;
    std::int32_t AudioLength() override;
    std::int32_t VideoPosition() override;
    std::int32_t AudioPosition() override;
    std::int32_t CurrentFrame() override;  // 1 for the first frame of the file
    std::int32_t FrameCount() override;
    std::int32_t Width() override;
    std::int32_t Height() override;
    double FrameRate() override;
    // Input: the source's video codec; output: the selected AVI codec's name.
    std::string VideoCodecName() override;
    std::string AudioFormatName() override;
    std::int32_t VideoBitRate() override;  // kbit/s
    std::int32_t AudioBitRate() override;  // kbit/s
    std::int32_t SampleRate() override;
    std::int32_t SamplesCount() override;
    std::int32_t Channels() override;
    std::int32_t FormatTag() override;  // WAVE format tag of the audio codec

    // ---- output role, set up in this order, then Create, writes and Close ----
    void SetAudioFormat(std::int32_t sampleRate, std::int32_t channels) override;
    void SetVideoFormat(std::int32_t width, std::int32_t height, double frameRate) override;
    void IncludeAudio(bool include) override;
    void IncludeVideo(bool include) override;
    void SetAudioPCM(std::int32_t sampleRate, std::int32_t channels) override;
    void SetAudioADPCM(std::int32_t sampleRate, std::int32_t channels) override;
    void SetAudioALaw(std::int32_t sampleRate, std::int32_t channels) override;
    void SetAudioULaw(std::int32_t sampleRate, std::int32_t channels) override;
    void SetAudioGSM(std::int32_t sampleRate) override;
    void SetAudioMP3(std::int32_t kbps, std::int32_t sampleRate, std::int32_t channels) override;
    void SetAVIVideo(std::int32_t width, std::int32_t height, double frameRate) override;
    // version 1 (MPEG-1 system stream) or 2 (MPEG-2 program stream); bit rate in kbit/s.
    void SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                      std::int32_t height, double frameRate) override;
    void SetMPEGAudio(std::int32_t kbps) override;
    void Create(const std::string& path, int outputType) override;
    void WriteVideoFrame(Bytes frame) override;
    void WriteAudio(Bytes block) override;
    void FinishOutput() override;
    bool OutputFinished(std::int32_t waitMs) override;

    // Codec lists of the output role.
    std::int32_t AVICodecCount() override;
    std::int32_t AVICodecIndex() override;
    void SetAVICodecIndex(std::int32_t index) override;
    void ConfigureAVICodec() override;  // raises VideoError kErrorNoSettings when it has none
    std::int32_t WMVProfileCount() override;
    std::int32_t WMVProfileIndex() override;
    void SetWMVProfileIndex(std::int32_t index) override;
    std::string WMVProfileName() override;
    std::int32_t RMCodecCount() override;
    std::int32_t RMCodecIndex() override;
    void SetRMCodecIndex(std::int32_t index) override;
    std::string RMCodecName() override;

  private:
    // Each role keeps its state in a struct of its own source file (video_file_input.cpp,
    // video_file_output.cpp), created on first use.
    struct Input;
    struct Output;
    struct InputDeleter {
        void operator()(Input* input) const;
    };
    struct OutputDeleter {
        void operator()(Output* output) const;
    };
    Input& input();
    Output& output();
    void closeInput();
    void closeOutput();
    bool inputOpen() const;
    std::string inputVideoCodecName();
    std::string outputVideoCodecName();

    std::unique_ptr<Input, InputDeleter> in_;
    std::unique_ptr<Output, OutputDeleter> out_;

    // Open raises ParsingVideoFile while it parses, and the handler may close the object, open
    // another file in it or destroy it. The open in progress keeps its state on its own stack;
    // `parsing_` is how a Close tells it to stop, and `alive_` (expired once the object is gone)
    // tells it not to touch the object again.
    struct OpenInProgress {
        bool abandoned = false;
    };
    std::shared_ptr<OpenInProgress> parsing_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace fw::video
