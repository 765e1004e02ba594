#pragma once

// Small clips for the video component's tests, made at run time with the ffmpeg command-line
// tool. All clips of one test program run live in one temporary folder that is made on first use
// and removed when the program ends; each clip is made the first time a test asks for it.

#include <optional>
#include <string>
#include <vector>

namespace fw::test {

enum class Clip {
    AviMpeg4Mp3,   // 176x144 25 fps mpeg4, mp3 44100 Hz stereo, 2 s
    AviMpeg4Pcm,   // 176x144 25 fps mpeg4, PCM 16-bit 22050 Hz mono, 2 s
    Mpeg1,         // MPEG-1 system stream: mpeg1video 176x144 25 fps + mp2 44100 Hz stereo, 2 s
    Mpeg2,         // MPEG-2 program stream: mpeg2video with B-frames + mp2 48000 Hz stereo, 2 s
    Wmv,           // ASF: wmv2 176x144 25 fps + wmav2 44100 Hz stereo, 2 s
    AviVideoOnly,  // mpeg4 176x144 25 fps, no audio, 2 s
    AudioOnly,     // mp2 44100 Hz stereo in an MPEG stream, no video, 2 s
    OddSize,       // 174x98 mpeg4 + mp3 in AVI, 2 s
    TruncatedAvi,  // the first 60 % of AviMpeg4Mp3's bytes: no index, a cut last frame
};

struct ClipInfo {
    Clip clip;
    const char* name;  // for test names
    bool hasVideo;
    bool hasAudio;
    int width;  // 0 without video
    int height;
    int sampleRate;  // 0 without audio
    int channels;
};

// Every clip with its known facts, in the order of the enum.
const std::vector<ClipInfo>& allClips();
const ClipInfo& clipInfo(Clip clip);

// Path of the clip, made on first use. Fails the calling test (and throws) when ffmpeg fails.
std::string clipPath(Clip clip);

// Files for the format tests, outside the clip table: MPEG streams that do not start with a pack
// (byte-patched copies of the MPEG clips), and other containers whose payload holds MPEG start
// codes.
enum class ProbeFile {
    Mpeg1CutMidPack,      // Mpeg1 without its first 1000 bytes: starts inside its first pack
    Mpeg2CutMidPack,      // Mpeg2 without its first 3000 bytes: starts inside its second pack
    Mpeg1AfterJunk,       // 5000 bytes of text, then Mpeg1
    Mpeg2AfterZeros,      // 40000 zero bytes, then Mpeg2
    Mpeg1PastScanWindow,  // 70000 bytes of text, then Mpeg1: nothing MPEG in the first 64 KiB
    AviMpeg1,             // AVI: mpeg1video 176x144 + mp2, sequence headers inside its chunks
    AsfMpeg1,             // ASF: mpeg1video 176x144, sequence headers inside its packets
    // AviMpeg4Mp3 without its first 12000 bytes (its headers): MPEG-4 video, whose group
    // headers share the MPEG sequence header's start code 00 00 01 B3.
    AviMpeg4Headless,
};
// Path of the file, made on first use.
std::string probeFilePath(ProbeFile file);

// Files of the real-file corpus: each is made by the script tests/video/corpus/<name>.sh, called
// with the path to write (ffmpeg tool plus byte patches; see tests/video/corpus/README.md). Made on
// first use and kept in the clip cache under a hash of the script, so an edited script makes a new
// file. Fails the calling test (and throws) when the script fails.
std::string corpusPath(const std::string& name);

// The run's temporary folder (made on first use, removed at exit), for files tests write.
std::string tempFolder();
// A path in the temporary folder for a file of that name.
std::string tempPath(const std::string& fileName);

// Runs a shell command; returns its exit status and (when wanted) its standard output. When it
// fails because its program (ffmpeg, ffprobe, identify, convert) is not installed, the calling test
// also fails with a message that names the package to install.
int runCommand(const std::string& command, std::string* output = nullptr);
// Whether a program of that name is on the PATH.
bool toolAvailable(const std::string& tool);
// Quotes a path for the shell.
std::string shellQuote(const std::string& text);

// Facts ffprobe reports for one stream.
struct StreamFacts {
    int index = -1;
    std::string codecType;  // "video" or "audio"
    std::string codecName;  // e.g. "mpeg4", "mp2"
    int width = 0;
    int height = 0;
    double durationSec = 0;        // stream duration, 0 when not reported
    long long nbFrames = -1;       // from the header, -1 when not reported
    long long countedFrames = -1;  // frames (or audio packets) ffprobe decoded, -1 when not counted
    int sampleRate = 0;
    int channels = 0;
};

struct FileFacts {
    std::string formatName;  // e.g. "avi", "mpeg", "asf"
    double durationSec = 0;
    std::vector<StreamFacts> streams;
    std::optional<StreamFacts> video() const;  // first video stream
    std::optional<StreamFacts> audio() const;  // first audio stream
};

// Runs ffprobe on the file; with countFrames it decodes every frame to count them (slower).
// Returns nullopt when ffprobe cannot read the file.
std::optional<FileFacts> probeFile(const std::string& path, bool countFrames = false);

}  // namespace fw::test
