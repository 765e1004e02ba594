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

// Settings of an AVI video codec, edited through a dialog that the program's shell provides.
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
// 1-based. Every failure is raised as VideoError. Methods are virtual so that windows can be
// tested with a scripted file.
class VideoFile {
public:
    VideoFile();
    virtual ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Raised while Open parses the file, with the percent done.
    std::function<void(int percent)> ParsingVideoFile;

    // ---- input role ----
    virtual bool TestFormat1(const std::string& path);  // AVI family, by content
    virtual bool TestFormat2(const std::string& path);  // MPEG program/system/elementary streams
    virtual bool TestFormat3(const std::string& path);  // ASF (WMV/WMA)
    virtual bool IsSupportedFile(const std::string& path);
    virtual void Open(const std::string& path);
    virtual void Close();  // both roles; harmless on a closed or never-opened object
    virtual Bytes ReadVideoFrame();
    virtual Bytes ReadAudio(int blockSize);
    virtual void Seek(std::int32_t positionMs);
    virtual bool HasVideo();
    virtual bool HasAudio();
    virtual std::int32_t VideoLength();
    virtual std::int32_t AudioLength();
    virtual std::int32_t VideoPosition();
    virtual std::int32_t AudioPosition();
    virtual std::int32_t CurrentFrame();  // 1 for the first frame of the file
    virtual std::int32_t FrameCount();
    virtual std::int32_t Width();
    virtual std::int32_t Height();
    virtual double FrameRate();
    // Input: the source's video codec; output: the selected AVI codec's name.
    virtual std::string VideoCodecName();
    virtual std::string AudioFormatName();
    virtual std::int32_t VideoBitRate();  // kbit/s
    virtual std::int32_t AudioBitRate();  // kbit/s
    virtual std::int32_t SampleRate();
    virtual std::int32_t SamplesCount();
    virtual std::int32_t Channels();
    virtual std::int32_t FormatTag();  // WAVE format tag of the audio codec

    // ---- output role, set up in this order, then Create, writes and Close ----
    virtual void SetAudioFormat(std::int32_t sampleRate, std::int32_t channels);
    virtual void SetVideoFormat(std::int32_t width, std::int32_t height, double frameRate);
    virtual void IncludeAudio(bool include);
    virtual void IncludeVideo(bool include);
    virtual void SetAudioPCM(std::int32_t sampleRate, std::int32_t channels);
    virtual void SetAudioADPCM(std::int32_t sampleRate, std::int32_t channels);
    virtual void SetAudioALaw(std::int32_t sampleRate, std::int32_t channels);
    virtual void SetAudioULaw(std::int32_t sampleRate, std::int32_t channels);
    virtual void SetAudioGSM(std::int32_t sampleRate);
    virtual void SetAudioMP3(std::int32_t kbps, std::int32_t sampleRate, std::int32_t channels);
    virtual void SetAVIVideo(std::int32_t width, std::int32_t height, double frameRate);
    // version 1 (MPEG-1 system stream) or 2 (MPEG-2 program stream); bit rate in kbit/s.
    virtual void SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                              std::int32_t height, double frameRate);
    virtual void Create(const std::string& path, int outputType);
    virtual void WriteVideoFrame(const Bytes& frame);
    virtual void WriteAudio(const Bytes& block);

    // Codec lists of the output role.
    virtual std::int32_t AVICodecCount();
    virtual std::int32_t AVICodecIndex();
    virtual void SetAVICodecIndex(std::int32_t index);
    virtual void ConfigureAVICodec();  // raises VideoError kErrorNoSettings when it has none
    virtual std::int32_t WMVProfileCount();
    virtual std::int32_t WMVProfileIndex();
    virtual void SetWMVProfileIndex(std::int32_t index);
    virtual std::string WMVProfileName();
    virtual std::int32_t RMCodecCount();
    virtual std::int32_t RMCodecIndex();
    virtual void SetRMCodecIndex(std::int32_t index);
    virtual std::string RMCodecName();

    // The program's shell installs the dialog ConfigureAVICodec shows.
    static void SetCodecSettingsDialog(CodecSettingsDialog dialog);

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
};

}  // namespace fw::video
