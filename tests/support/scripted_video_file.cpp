/*
 * Implements a scripted test double of the video file. Every override first goes through enter,
 * which logs the call with its arguments in calls, runs any onCall action for that name and throws
 * any scripted failure, and only then does its own work. Input reads walk frames and audioBlocks
 * with two cursors that Open resets and Seek moves, and each read reports the position stored in
 * its block. Output calls mostly just log their arguments. Create, the writes and the
 * FinishOutput/OutputFinished pair move outputCreated, outputFinishing and outputClosed. Each call
 * holds a weak pointer to alive_, so an action that destroys the file makes the method return
 * without touching members.
 */
#include "tests/support/scripted_video_file.h"

#include <algorithm>
#include <utility>

namespace fw::test {

namespace {

// Joins the parts with single spaces and no leading space, so {"/o.avi", "1"} gives "/o.avi 1",
// matching the call strings tests compare against.
std::string args(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Indexes are 1-based: 1 picks the first name, while 0, negatives or a value past the end give an
// empty string. With the default two AVI codecs, 2 gives "Codec B" and 3 gives "". The selection
// fields start at 0, so names are empty until a Set...Index call.
std::string pick(const std::vector<std::string>& names, int index) {
    return index >= 1 && index <= static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(index - 1)]
               : std::string();
}

}  // namespace

// The weak pointers held by running calls expire when alive_ is destroyed with the object, which
// is what enter and Open check after running test code.
ScriptedVideoFile::~ScriptedVideoFile() {
    *alive_ = false;
}

// The call is logged before its action and failure, so a call that fails or destroys the file
// still shows in calls. A scripted failure is thrown after the action has run, not instead of it.
bool ScriptedVideoFile::enter(const std::string& name, const std::string& arguments) {
    // The name alone when there are no arguments ("Close"), otherwise name and arguments ("Seek
    // 1000").
    calls.push_back(arguments.empty() ? name : name + " " + arguments);
    // Taken before the action, because after destruction even reading alive_ through this would be
    // invalid.
    const std::weak_ptr<bool> alive = alive_;
    if (auto action = onCall.find(name); action != onCall.end()) {
        const auto run = action->second;  // the action may replace the script's entry
        run();
        // The file is gone, so neither failures nor any other member may be read. Callers must
        // return at once.
        if (alive.expired()) return false;
    }
    if (auto failure = failures.find(name); failure != failures.end()) throw failure->second;
    return true;
}

void ScriptedVideoFile::requireInput(const std::string& name) {
    if (!inputOpen) throw video::VideoError(video::kErrorNotOpen, name + ": no file is open");
}

// The answer is the same for every path; the path is only logged.
bool ScriptedVideoFile::TestFormat1(const std::string& path) {
    return enter("TestFormat1", path) && format1;
}
bool ScriptedVideoFile::TestFormat2(const std::string& path) {
    return enter("TestFormat2", path) && format2;
}
bool ScriptedVideoFile::TestFormat3(const std::string& path) {
    return enter("TestFormat3", path) && format3;
}
bool ScriptedVideoFile::IsSupportedFile(const std::string& path) {
    return enter("IsSupportedFile", path) && supported;
}

// Progress is raised before the file counts as open, so a handler still sees the previous
// inputOpen and openedPath.
void ScriptedVideoFile::Open(const std::string& path) {
    if (!enter("Open", path)) return;
    const std::weak_ptr<bool> alive = alive_;
    // Loops over a copy, so a handler that edits openProgress cannot invalidate the iteration.
    for (int percent : std::vector<int>(openProgress)) {
        if (ParsingVideoFile) {
            const auto handler = ParsingVideoFile;  // the handler may reset itself
            handler(percent);
            // A handler destroyed the file, so it returns without marking anything open.
            if (alive.expired()) return;
        }
    }
    // Reopening, even the same path, rewinds both cursors and positions to the start.
    inputOpen = true;
    openedPath = path;
    nextFrame_ = nextAudio_ = 0;
    videoPosition_ = audioPosition_ = 0;
}

// An output that was created or still finishing counts as finalised here. Closing mid-finish
// therefore sets outputClosed without any OutputFinished call.
void ScriptedVideoFile::Close() {
    if (!enter("Close")) return;
    inputOpen = false;
    if (outputCreated || outputFinishing) outputClosed = true;
    outputCreated = false;
    outputFinishing = false;
}

// Past the last frame this returns empty bytes rather than an error, and the reported position
// keeps the last block's value.
video::Bytes ScriptedVideoFile::ReadVideoFrame() {
    if (!enter("ReadVideoFrame")) return {};
    requireInput("ReadVideoFrame");
    if (nextFrame_ >= frames.size()) return {};
    const Block& block = frames[nextFrame_++];
    videoPosition_ = block.positionMs;
    return block.bytes;
}

// blockSize is only logged; each call returns exactly one whole scripted block.
video::Bytes ScriptedVideoFile::ReadAudio(int blockSize) {
    if (!enter("ReadAudio", std::to_string(blockSize))) return {};
    requireInput("ReadAudio");
    if (nextAudio_ >= audioBlocks.size()) return {};
    const Block& block = audioBlocks[nextAudio_++];
    audioPosition_ = block.positionMs;
    return block.bytes;
}

void ScriptedVideoFile::Seek(std::int32_t positionMs) {
    if (!enter("Seek", std::to_string(positionMs))) return;
    requireInput("Seek");
    // The block read next is the first one that ends after the position.
    const auto after = [positionMs](const Block& block) { return block.positionMs > positionMs; };
    // With frames at 40, 80 and 120 ms, Seek(80) makes the 120 block next (index 2) and Seek(0)
    // makes index 0 next. A time past the last block gives the vector size, so the next read
    // returns empty bytes.
    nextFrame_ = static_cast<std::size_t>(std::find_if(frames.begin(), frames.end(), after) -
                                          frames.begin());
    nextAudio_ = static_cast<std::size_t>(
        std::find_if(audioBlocks.begin(), audioBlocks.end(), after) - audioBlocks.begin());
    // Until the next read, both positions report the requested time, not the time of any block.
    videoPosition_ = audioPosition_ = positionMs;
}

// Each fact getter logs, refuses while no input is open and returns its facts field. If the file
// was destroyed it returns a value-initialised result: false, 0 or an empty string.
#define FW_SCRIPTED_FACT(Type, Method, field) \
    Type ScriptedVideoFile::Method() {        \
        if (!enter(#Method)) return {};       \
        requireInput(#Method);                \
        return facts.field;                   \
    }
FW_SCRIPTED_FACT(bool, HasVideo, hasVideo)
FW_SCRIPTED_FACT(bool, HasAudio, hasAudio)
FW_SCRIPTED_FACT(std::int32_t, VideoLength, videoLength)
FW_SCRIPTED_FACT(std::int32_t, AudioLength, audioLength)
FW_SCRIPTED_FACT(std::int32_t, FrameCount, frameCount)
FW_SCRIPTED_FACT(std::int32_t, Width, width)
FW_SCRIPTED_FACT(std::int32_t, Height, height)
FW_SCRIPTED_FACT(double, FrameRate, frameRate)
FW_SCRIPTED_FACT(std::string, AudioFormatName, audioFormatName)
FW_SCRIPTED_FACT(std::int32_t, VideoBitRate, videoBitRate)
FW_SCRIPTED_FACT(std::int32_t, AudioBitRate, audioBitRate)
FW_SCRIPTED_FACT(std::int32_t, SampleRate, sampleRate)
FW_SCRIPTED_FACT(std::int32_t, SamplesCount, samplesCount)
FW_SCRIPTED_FACT(std::int32_t, Channels, channels)
FW_SCRIPTED_FACT(std::int32_t, FormatTag, formatTag)
#undef FW_SCRIPTED_FACT

std::int32_t ScriptedVideoFile::VideoPosition() {
    // No open check here, so a position can still be read after Close and keeps its last value.
    if (!enter("VideoPosition")) return 0;
    return videoPosition_;
}
std::int32_t ScriptedVideoFile::AudioPosition() {
    if (!enter("AudioPosition")) return 0;
    return audioPosition_;
}
// The index of the next frame: two reads after Open give 2, and Seek sets it to the block it
// chose.
std::int32_t ScriptedVideoFile::CurrentFrame() {
    if (!enter("CurrentFrame")) return 0;
    requireInput("CurrentFrame");
    return static_cast<std::int32_t>(nextFrame_);
}

// With an input open this reports the source's codec. Otherwise it reports the chosen AVI codec
// through pick, which is empty while avi_ is 0.
std::string ScriptedVideoFile::VideoCodecName() {
    if (!enter("VideoCodecName")) return {};
    return inputOpen ? facts.videoCodecName : pick(aviCodecs, avi_);
}

// Format setters only log. The result of enter is discarded because nothing follows that a
// destroyed file would have to skip.
void ScriptedVideoFile::SetAudioFormat(std::int32_t sampleRate, std::int32_t channels) {
    (void)enter("SetAudioFormat", args({std::to_string(sampleRate), std::to_string(channels)}));
}
// The frame rate goes through number, so 25 logs as "SetVideoFormat 320 240 25" rather than six
// decimals.
void ScriptedVideoFile::SetVideoFormat(std::int32_t width, std::int32_t height, double frameRate) {
    (void)enter("SetVideoFormat",
                args({std::to_string(width), std::to_string(height), number(frameRate)}));
}
void ScriptedVideoFile::IncludeAudio(bool include) {
    (void)enter("IncludeAudio", include ? "True" : "False");
}
void ScriptedVideoFile::IncludeVideo(bool include) {
    (void)enter("IncludeVideo", include ? "True" : "False");
}
void ScriptedVideoFile::SetAudioPCM(std::int32_t sampleRate, std::int32_t channels) {
    (void)enter("SetAudioPCM", args({std::to_string(sampleRate), std::to_string(channels)}));
}
void ScriptedVideoFile::SetAudioADPCM(std::int32_t sampleRate, std::int32_t channels) {
    (void)enter("SetAudioADPCM", args({std::to_string(sampleRate), std::to_string(channels)}));
}
void ScriptedVideoFile::SetAudioALaw(std::int32_t sampleRate, std::int32_t channels) {
    (void)enter("SetAudioALaw", args({std::to_string(sampleRate), std::to_string(channels)}));
}
void ScriptedVideoFile::SetAudioULaw(std::int32_t sampleRate, std::int32_t channels) {
    (void)enter("SetAudioULaw", args({std::to_string(sampleRate), std::to_string(channels)}));
}
void ScriptedVideoFile::SetAudioGSM(std::int32_t sampleRate) {
    (void)enter("SetAudioGSM", std::to_string(sampleRate));
}
void ScriptedVideoFile::SetAudioMP3(std::int32_t kbps, std::int32_t sampleRate,
                                    std::int32_t channels) {
    (void)enter("SetAudioMP3",
                args({std::to_string(kbps), std::to_string(sampleRate), std::to_string(channels)}));
}
void ScriptedVideoFile::SetAVIVideo(std::int32_t width, std::int32_t height, double frameRate) {
    (void)enter("SetAVIVideo",
                args({std::to_string(width), std::to_string(height), number(frameRate)}));
}
void ScriptedVideoFile::SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                                     std::int32_t height, double frameRate) {
    (void)enter("SetMPEGVideo",
                args({std::to_string(version), std::to_string(kbps), std::to_string(width),
                      std::to_string(height), number(frameRate)}));
}
void ScriptedVideoFile::SetMPEGAudio(std::int32_t kbps) {
    (void)enter("SetMPEGAudio", std::to_string(kbps));
}
// Clears outputClosed so a previous output's finalisation is not taken for the new one. outputType
// is only logged.
void ScriptedVideoFile::Create(const std::string& path, int outputType) {
    if (!enter("Create", args({path, std::to_string(outputType)}))) return;
    outputCreated = true;
    outputClosed = false;
    createdPath = path;
}
// Writes need a created output. After FinishOutput, outputCreated is false, so further writes
// throw kErrorNotOpen.
void ScriptedVideoFile::WriteVideoFrame(video::Bytes frame) {
    if (!enter("WriteVideoFrame")) return;
    if (!outputCreated) throw video::VideoError(video::kErrorNotOpen, "no output is created");
    writtenFrames.push_back(std::move(frame));
}
void ScriptedVideoFile::WriteAudio(video::Bytes block) {
    if (!enter("WriteAudio")) return;
    if (!outputCreated) throw video::VideoError(video::kErrorNotOpen, "no output is created");
    writtenAudio.push_back(std::move(block));
}
// Without a created output nothing changes. Otherwise the scripted number of waits is loaded for
// OutputFinished to count down.
void ScriptedVideoFile::FinishOutput() {
    if (!enter("FinishOutput")) return;
    if (!outputCreated) return;
    outputCreated = false;
    outputFinishing = true;
    waitsLeft_ = finishingWaits;
}
// With finishingWaits 2 the answers are false, false, then true, setting outputClosed; later calls
// answer true. A destroyed file, or one not finishing, also answers true. waitMs is only logged.
bool ScriptedVideoFile::OutputFinished(std::int32_t waitMs) {
    if (!enter("OutputFinished", std::to_string(waitMs))) return true;
    if (!outputFinishing) return true;
    if (waitsLeft_ > 0) {
        --waitsLeft_;
        return false;
    }
    outputFinishing = false;
    outputClosed = true;
    return true;
}

// The counts, indexes and names are read without enter, so they are never logged in calls and
// ignore actions and failures.
std::int32_t ScriptedVideoFile::AVICodecCount() {
    return static_cast<int>(aviCodecs.size());
}
std::int32_t ScriptedVideoFile::AVICodecIndex() {
    return avi_;
}
// The index is stored unchecked; an out-of-range one later makes pick return an empty name. Each
// choice is also appended to selections, e.g. "avi 1".
void ScriptedVideoFile::SetAVICodecIndex(std::int32_t index) {
    if (!enter("SetAVICodecIndex", std::to_string(index))) return;
    avi_ = index;
    selections.push_back("avi " + std::to_string(index));
}
// The call is counted before the scripted failure, so a failing configure still raises
// configureCalls.
void ScriptedVideoFile::ConfigureAVICodec() {
    if (!enter("ConfigureAVICodec")) return;
    ++configureCalls;
    if (configureFails) throw video::VideoError(video::kErrorNoSettings, "no settings");
}
std::int32_t ScriptedVideoFile::WMVProfileCount() {
    return static_cast<int>(wmvProfiles.size());
}
std::int32_t ScriptedVideoFile::WMVProfileIndex() {
    return wmv_;
}
void ScriptedVideoFile::SetWMVProfileIndex(std::int32_t index) {
    if (!enter("SetWMVProfileIndex", std::to_string(index))) return;
    wmv_ = index;
    selections.push_back("wmv " + std::to_string(index));
}
// Uses the same 1-based pick, so "Profile A" needs index 1.
std::string ScriptedVideoFile::WMVProfileName() {
    return pick(wmvProfiles, wmv_);
}
std::int32_t ScriptedVideoFile::RMCodecCount() {
    return static_cast<int>(rmCodecs.size());
}
std::int32_t ScriptedVideoFile::RMCodecIndex() {
    return rm_;
}
void ScriptedVideoFile::SetRMCodecIndex(std::int32_t index) {
    if (!enter("SetRMCodecIndex", std::to_string(index))) return;
    rm_ = index;
    selections.push_back("rm " + std::to_string(index));
}
std::string ScriptedVideoFile::RMCodecName() {
    return pick(rmCodecs, rm_);
}

}  // namespace fw::test
