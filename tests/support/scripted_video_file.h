#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "video/video_error.h"
#include "video/video_file.h"

namespace fw::test {

// A video file whose every answer comes from the test: the formats it recognises, the facts of the
// source it opens, its frames and audio blocks with the positions reported after each read, the
// progress events raised while it opens, the codec lists of the output role and the failures of
// any call. Every call is recorded by name, so the order the windows call it in can be checked.
// Reads and facts of the input role refuse (kErrorNotOpen) until Open succeeded, as the
// component's own file does.
class ScriptedVideoFile : public video::VideoFile {
  public:
    // One frame or audio block and the stream position the file reports once it has been read.
    struct Block {
        video::Bytes bytes;
        std::int32_t positionMs = 0;
    };
    // The facts of the source that Open makes available.
    struct Facts {
        bool hasVideo = true;
        bool hasAudio = true;
        std::int32_t videoLength = 0;
        std::int32_t audioLength = 0;
        std::int32_t frameCount = 0;
        std::int32_t width = 320;
        std::int32_t height = 240;
        double frameRate = 25;
        std::string videoCodecName = "Scripted video";
        std::string audioFormatName = "Scripted audio";
        std::int32_t videoBitRate = 0;
        std::int32_t audioBitRate = 0;
        std::int32_t sampleRate = 44100;
        std::int32_t samplesCount = 0;
        std::int32_t channels = 2;
        std::int32_t formatTag = 1;
    };

    // ---- the script: input role ----
    bool format1 = true;  // TestFormat1..3 and IsSupportedFile answers, for every path
    bool format2 = false;
    bool format3 = false;
    bool supported = true;
    std::vector<int> openProgress;  // percents raised through ParsingVideoFile while Open runs
    Facts facts;
    std::vector<Block> frames;
    std::vector<Block> audioBlocks;
    // Calls of that name (as recorded in `calls`) raise this error instead of doing their work.
    std::map<std::string, video::VideoError> failures;
    // Run at the start of every call of that name, before its work; may destroy the file.
    std::map<std::string, std::function<void()>> onCall;

    // ---- the script: output role ----
    std::vector<std::string> aviCodecs{"Codec A", "Codec B"};
    std::vector<std::string> wmvProfiles{"Profile A", "Profile B", "Profile C"};
    std::vector<std::string> rmCodecs{"Real A", "Real B", "Real C"};
    bool configureFails = false;
    // How many times OutputFinished answers false (not yet) after FinishOutput before the
    // output is finalised.
    int finishingWaits = 0;

    // ---- what happened ----
    std::vector<std::string> calls;       // "Open /a.avi", "Seek 1000", "Create /o.avi 1", ...
    std::vector<std::string> selections;  // codec and profile choices: "avi 1", "wmv 2", "rm 3"
    int configureCalls = 0;
    std::vector<video::Bytes> writtenFrames;
    std::vector<video::Bytes> writtenAudio;
    bool inputOpen = false;
    bool outputCreated = false;
    bool outputClosed = false;     // an output was created and then closed (finalised)
    bool outputFinishing = false;  // FinishOutput started finishing it; not yet complete
    std::string openedPath;
    std::string createdPath;

    ScriptedVideoFile() : alive_(std::make_shared<bool>(true)) {}
    ~ScriptedVideoFile() override;

    bool TestFormat1(const std::string& path) override;
    bool TestFormat2(const std::string& path) override;
    bool TestFormat3(const std::string& path) override;
    bool IsSupportedFile(const std::string& path) override;
    void Open(const std::string& path) override;
    void Close() override;
    video::Bytes ReadVideoFrame() override;
    video::Bytes ReadAudio(int blockSize) override;
    void Seek(std::int32_t positionMs) override;
    bool HasVideo() override;
    bool HasAudio() override;
    std::int32_t VideoLength() override;
    std::int32_t AudioLength() override;
    std::int32_t VideoPosition() override;
    std::int32_t AudioPosition() override;
    std::int32_t CurrentFrame() override;
    std::int32_t FrameCount() override;
    std::int32_t Width() override;
    std::int32_t Height() override;
    double FrameRate() override;
    std::string VideoCodecName() override;
    std::string AudioFormatName() override;
    std::int32_t VideoBitRate() override;
    std::int32_t AudioBitRate() override;
    std::int32_t SampleRate() override;
    std::int32_t SamplesCount() override;
    std::int32_t Channels() override;
    std::int32_t FormatTag() override;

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
    void SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                      std::int32_t height, double frameRate) override;
    void SetMPEGAudio(std::int32_t kbps) override;
    void Create(const std::string& path, int outputType) override;
    void WriteVideoFrame(video::Bytes frame) override;
    void WriteAudio(video::Bytes block) override;
    void FinishOutput() override;
    bool OutputFinished(std::int32_t waitMs) override;

    std::int32_t AVICodecCount() override;
    std::int32_t AVICodecIndex() override;
    void SetAVICodecIndex(std::int32_t index) override;
    void ConfigureAVICodec() override;
    std::int32_t WMVProfileCount() override;
    std::int32_t WMVProfileIndex() override;
    void SetWMVProfileIndex(std::int32_t index) override;
    std::string WMVProfileName() override;
    std::int32_t RMCodecCount() override;
    std::int32_t RMCodecIndex() override;
    void SetRMCodecIndex(std::int32_t index) override;
    std::string RMCodecName() override;

  private:
    // Records the call, runs its scripted action and raises its scripted failure. False when the
    // action destroyed the file, which the caller must then no longer touch.
    [[nodiscard]] bool enter(const std::string& name, const std::string& arguments = {});
    void requireInput(const std::string& name);

    std::shared_ptr<bool> alive_;
    std::size_t nextFrame_ = 0;
    std::size_t nextAudio_ = 0;
    std::int32_t videoPosition_ = 0;
    std::int32_t audioPosition_ = 0;
    int avi_ = 0;
    int wmv_ = 0;
    int rm_ = 0;
    int waitsLeft_ = 0;
};

}  // namespace fw::test
