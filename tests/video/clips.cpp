/*
 * Makes test media on demand and describes media files through ffprobe. clipPath, corpusPath and
 * probeFilePath each keep a mutex-guarded map from key to path, so a file is made at most once per
 * process. madeOrCached decides where the file goes: into the FW_CLIP_CACHE folder under a
 * hash-prefixed name shared between processes, or into a temporary folder that is made lazily and
 * removed at exit. Files are made by ffmpeg, by corpus shell scripts, or by byte-patching another
 * clip. All shell commands run through runShell; runCommand adds a failure naming the package when
 * a known tool is not installed.
 */
#include "tests/video/clips.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#ifdef _WIN32
// On Windows the POSIX names popen and pclose map to _popen and _pclose.
#define popen _popen
#define pclose _pclose
#endif

namespace fw::test {

namespace {

namespace fs = std::filesystem;

// Owns the run's folder; its destructor at program exit removes it with every clip.
class TempFolder {
  public:
    // call_once makes the folder only once, even when callers race. Up to 1000 random names are
    // tried, because create_directory returns false for a name that already exists. If the lambda
    // throws, the flag stays unset, so a later call tries again.
    const fs::path& path() {
        std::call_once(made_, [this] {
            const fs::path base = fs::temp_directory_path();
            for (int attempt = 0; attempt < 1000; ++attempt) {
                fs::path candidate = base / ("fw-clips-" + std::to_string(std::random_device{}()) +
                                             "-" + std::to_string(attempt));
                std::error_code error;
                if (fs::create_directory(candidate, error)) {
                    path_ = candidate;
                    return;
                }
            }
            throw std::runtime_error("cannot make a temporary folder for the test clips");
        });
        return path_;
    }
    // Removes the folder only if one was made; errors go to an error_code so the destructor cannot
    // throw at exit.
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code error;
            fs::remove_all(path_, error);
        }
    }

  private:
    std::once_flag made_;
    fs::path path_;
};

TempFolder& folder() {
    // A function-local static is built on first use and destroyed at program exit, which removes
    // the folder and every file in it.
    static TempFolder instance;
    return instance;
}

// 2 s at 25 fps gives 50 frames, the count the clip tests expect.
const std::string kVideoSource = "-f lavfi -i testsrc2=size=176x144:rate=25:duration=2";
std::string audioSource(int rate, int channels) {
    return "-f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(rate) +
           ":duration=2 -ac " + std::to_string(channels);
}

// The ffmpeg arguments after the inputs' options that make each clip, and its file name.
struct Recipe {
    const char* fileName;
    std::string arguments;
};

// TruncatedAvi has empty arguments because makeClip cuts it from AviMpeg4Mp3 instead of running
// ffmpeg; the throw after the switch is reached only for a value that no case lists.
Recipe recipeFor(Clip clip) {
    switch (clip) {
        case Clip::AviMpeg4Mp3:
            return {"mpeg4_mp3.avi", kVideoSource + " " + audioSource(44100, 2) +
                                         " -c:v mpeg4 -g 12 -q:v 4 -c:a libmp3lame -b:a 96k"};
        case Clip::AviMpeg4Pcm:
            return {"mpeg4_pcm.avi", kVideoSource + " " + audioSource(22050, 1) +
                                         " -c:v mpeg4 -g 12 -q:v 4 -c:a pcm_s16le"};
        case Clip::Mpeg1:
            return {"mpeg1.mpg", kVideoSource + " " + audioSource(44100, 2) +
                                     " -c:v mpeg1video -g 12 -b:v 600k -c:a mp2 -b:a 128k -f mpeg"};
        case Clip::Mpeg2:
            return {"mpeg2.mpg",
                    kVideoSource + " " + audioSource(48000, 2) +
                        " -c:v mpeg2video -g 12 -bf 2 -b:v 800k -c:a mp2 -b:a 128k -f vob"};
        case Clip::Wmv:
            return {"wmv2.wmv", kVideoSource + " " + audioSource(44100, 2) +
                                    " -c:v wmv2 -g 12 -b:v 500k -c:a wmav2 -b:a 64k -f asf"};
        case Clip::AviVideoOnly:
            return {"video_only.avi", kVideoSource + " -c:v mpeg4 -g 12 -q:v 4 -an"};
        case Clip::AudioOnly:
            return {"audio_only.mpg", audioSource(44100, 2) + " -c:a mp2 -b:a 128k -f mpeg"};
        case Clip::OddSize:
            return {"odd_size.avi", "-f lavfi -i testsrc2=size=174x98:rate=25:duration=2 " +
                                        audioSource(44100, 2) +
                                        " -c:v mpeg4 -g 12 -q:v 4 -c:a libmp3lame -b:a 96k"};
        case Clip::TruncatedAvi:
            return {"truncated.avi", ""};
    }
    throw std::logic_error("unknown clip");
}

// If the file cannot be opened, this returns an empty string rather than an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so an unopenable path or a short write throws.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void runFfmpeg(const std::string& arguments, const std::string& path) {
    // -y overwrites an existing file and -nostdin keeps ffmpeg from reading the terminal. Only the
    // path is quoted, so `arguments` must already be shell-ready.
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " " + shellQuote(path);
    std::string output;
    // 2>&1 brings ffmpeg's error text into `output` for the message. The test is marked failed
    // even if a caller catches the exception.
    if (runCommand(command + " 2>&1", &output) != 0) {
        ADD_FAILURE() << "ffmpeg could not make a test clip: " << command << "\n" << output;
        throw std::runtime_error("ffmpeg failed: " + command);
    }
}

void makeClip(Clip clip, const std::string& path) {
    if (clip == Clip::TruncatedAvi) {
        const std::string bytes = readAll(clipPath(Clip::AviMpeg4Mp3));
        // Multiplying before dividing keeps the integer cut exact: a 1,000,000-byte source keeps
        // its first 600,000 bytes.
        writeAll(path, bytes.substr(0, bytes.size() * 6 / 10));
        return;
    }
    runFfmpeg(recipeFor(clip).arguments, path);
}

// Text that is empty, not numeric or out of range gives `fallback`; leading digits are used, so
// "12abc" gives 12.
long long toInteger(const std::string& text, long long fallback) {
    try {
        size_t used = 0;
        long long value = std::stoll(text, &used);
        return used ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

// Unparsable text gives 0, the same as the not-reported default of the duration fields.
double toNumber(const std::string& text) {
    try {
        return std::stod(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

const std::vector<ClipInfo>& allClips() {
    static const std::vector<ClipInfo> clips = {
        {Clip::AviMpeg4Mp3, "AviMpeg4Mp3", true, true, 176, 144, 44100, 2},
        {Clip::AviMpeg4Pcm, "AviMpeg4Pcm", true, true, 176, 144, 22050, 1},
        {Clip::Mpeg1, "Mpeg1", true, true, 176, 144, 44100, 2},
        {Clip::Mpeg2, "Mpeg2", true, true, 176, 144, 48000, 2},
        {Clip::Wmv, "Wmv", true, true, 176, 144, 44100, 2},
        {Clip::AviVideoOnly, "AviVideoOnly", true, false, 176, 144, 0, 0},
        {Clip::AudioOnly, "AudioOnly", false, true, 0, 0, 44100, 2},
        {Clip::OddSize, "OddSize", true, true, 174, 98, 44100, 2},
        {Clip::TruncatedAvi, "TruncatedAvi", true, true, 176, 144, 44100, 2},
    };
    return clips;
}

const ClipInfo& clipInfo(Clip clip) {
    // Indexes by the enum's value, so allClips must list the clips in enum order; an index out of
    // range throws std::out_of_range.
    return allClips().at(static_cast<size_t>(clip));
}

// Clips are kept between test processes in the folder FW_CLIP_CACHE names (the build sets it, since
// every test case runs in a process of its own), under a name that carries a hash of the recipe, so
// a changed recipe makes a new clip. A clip is written under a temporary name and renamed, which
// is atomic: processes that make the same clip at once never read half of one.
static std::string cachedName(const std::string& recipe, const std::string& fileName) {
    return std::to_string(std::hash<std::string>{}(recipe)) + "-" + fileName;
}

static std::string cachedClipName(Clip clip) {
    std::string recipe = recipeFor(clip).arguments;
    // The truncated copy's key includes its source's recipe and the cut, so changing AviMpeg4Mp3's
    // recipe also gives the cached truncated copy a new name.
    if (clip == Clip::TruncatedAvi) recipe += "|cut 6/10|" + recipeFor(Clip::AviMpeg4Mp3).arguments;
    return cachedName(recipe, recipeFor(clip).fileName);
}

// The path of a file made by `make`, from the cache when there is one, else in the run's folder.
static std::string madeOrCached(const std::string& cachedFileName, const std::string& fileName,
                                const std::function<void(const std::string&)>& make) {
    const char* cache = std::getenv("FW_CLIP_CACHE");
    // Without a cache, every process makes its own copy in its temporary folder.
    if (cache == nullptr || *cache == '\0') {
        const std::string path = tempPath(fileName);
        make(path);
        return path;
    }
    std::error_code error;
    fs::create_directories(cache, error);
    const fs::path cached = fs::path(cache) / cachedFileName;
    // Two processes that both find no file each make their own partial file, kept apart by the
    // random number. The later rename replaces the first whole file with another whole one;
    // fs::rename throws if it fails.
    if (!fs::exists(cached)) {
        const fs::path partial =
            fs::path(cache) /
            (".partial-" + std::to_string(std::random_device{}()) + "-" + fileName);
        make(partial.string());
        fs::rename(partial, cached);
    }
    return cached.string();
}

std::string clipPath(Clip clip) {
    // Recursive: the truncated copy asks for the clip it is cut from.
    static std::recursive_mutex mutex;
    static std::map<Clip, std::string> made;
    std::lock_guard lock(mutex);
    auto found = made.find(clip);
    // A remembered path is returned without checking that the file still exists.
    if (found != made.end()) return found->second;
    const std::string path = madeOrCached(cachedClipName(clip), recipeFor(clip).fileName,
                                          [clip](const std::string& to) { makeClip(clip, to); });
    made.emplace(clip, path);
    return path;
}

std::string corpusPath(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(mutex);
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    // FW_CORPUS_DIR must be defined by the build as the folder that holds the scripts.
    const std::string script = std::string(FW_CORPUS_DIR) + "/" + name + ".sh";
    if (!fs::exists(script)) throw std::runtime_error("no corpus script " + script);
    // The file's extension is the script's first line's "# makes: <file name>" when given.
    const std::string text = readAll(script);
    std::string fileName = name;
    // The first "# makes: " anywhere in the script counts, and 9 is that marker's length. The name
    // runs to the end of its line, or to the end of the text when no newline follows. Without a
    // marker, the bare name is used.
    const auto marker = text.find("# makes: ");
    if (marker != std::string::npos) {
        const auto start = marker + 9;
        fileName = text.substr(start, text.find('\n', start) - start);
    }
    const std::string path =
        madeOrCached(cachedName(text, fileName), fileName, [&](const std::string& to) {
            const std::string command = "bash " + shellQuote(script) + " " + shellQuote(to);
            // A script that exits with 0 but writes no file still counts as a failure.
            if (runCommand(command + " 2>&1") != 0 || !fs::exists(to)) {
                ADD_FAILURE() << "Making the corpus file failed: " << command;
                throw std::runtime_error("corpus file not made: " + name);
            }
        });
    made.emplace(name, path);
    return path;
}

namespace {

// A copy of `source` without its first `cut` bytes and with `prefix` before the rest.
void patchedCopy(Clip source, std::size_t cut, const std::string& prefix, const std::string& path) {
    const std::string bytes = readAll(clipPath(source));
    // std::min keeps the cut inside the file, so a short source yields only the prefix instead of
    // substr throwing.
    writeAll(path, prefix + bytes.substr(std::min(cut, bytes.size())));
}

// Repeats one sentence and trims to exactly `bytes` characters; 0 gives an empty string.
std::string junkText(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "Not a video stream, just some text before one. ";
    return text.substr(0, bytes);
}

const std::string kMpeg1Video = "-c:v mpeg1video -g 12 -b:v 600k";

}  // namespace

std::string probeFilePath(ProbeFile file) {
    static std::mutex mutex;
    static std::map<ProbeFile, std::string> made;
    std::lock_guard lock(mutex);
    auto found = made.find(file);
    if (found != made.end()) return found->second;
    // Byte-patched copies are quick to make and go in the run's folder; ffmpeg's are cached.
    auto patched = [](const char* name, Clip source, std::size_t cut, const std::string& prefix) {
        const std::string path = tempPath(name);
        patchedCopy(source, cut, prefix, path);
        return path;
    };
    auto encoded = [](const char* name, const std::string& arguments) {
        // The ffmpeg arguments are both the cache key and the command, so a changed recipe gives a
        // new cached file.
        return madeOrCached(cachedName(arguments, name), name,
                            [&](const std::string& to) { runFfmpeg(arguments, to); });
    };
    std::string path;
    switch (file) {
        case ProbeFile::Mpeg1CutMidPack:
            path = patched("mpeg1_cut.mpg", Clip::Mpeg1, 1000, "");
            break;
        case ProbeFile::Mpeg2CutMidPack:
            path = patched("mpeg2_cut.mpg", Clip::Mpeg2, 3000, "");
            break;
        case ProbeFile::Mpeg1AfterJunk:
            path = patched("mpeg1_after_junk.mpg", Clip::Mpeg1, 0, junkText(5000));
            break;
        case ProbeFile::Mpeg2AfterZeros:
            path = patched("mpeg2_after_zeros.mpg", Clip::Mpeg2, 0, std::string(40000, '\0'));
            break;
        case ProbeFile::Mpeg1PastScanWindow:
            path = patched("mpeg1_past_window.mpg", Clip::Mpeg1, 0, junkText(70000));
            break;
        case ProbeFile::AviMpeg1:
            path = encoded("mpeg1.avi", kVideoSource + " " + audioSource(44100, 2) + " " +
                                            kMpeg1Video + " -c:a mp2 -b:a 128k -f avi");
            break;
        case ProbeFile::AsfMpeg1:
            path = encoded("mpeg1.asf", kVideoSource + " " + kMpeg1Video + " -f asf");
            break;
        case ProbeFile::AviMpeg4Headless:
            path = patched("mpeg4_headless.avi", Clip::AviMpeg4Mp3, 12000, "");
            break;
    }
    made.emplace(file, path);
    return path;
}

std::string tempFolder() {
    return folder().path().string();
}

std::string tempPath(const std::string& fileName) {
    return (folder().path() / fileName).string();
}

namespace {

// The Debian package of each external tool the tests call, for the message when one is missing.
const std::map<std::string, std::string>& toolPackages() {
    static const std::map<std::string, std::string> packages = {
        {"ffmpeg", "ffmpeg"},
        {"ffprobe", "ffmpeg"},
        {"identify", "imagemagick"},
        {"convert", "imagemagick"},
    };
    return packages;
}

// Reads standard output to end of file before pclose, so the child cannot stall on a full pipe.
// Returns -1 when popen fails or when the child did not exit normally; on Windows pclose's raw
// status is returned.
int runShell(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        if (output) output->append(chunk, got);
    }
    const int status = pclose(pipe);
#ifdef _WIN32
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

bool toolAvailable(const std::string& tool) {
    static std::mutex mutex;
    static std::map<std::string, bool> known;
    std::lock_guard lock(mutex);
    auto found = known.find(tool);
    if (found == known.end()) {
#ifdef _WIN32
        const std::string probe = "where " + tool + " >NUL 2>&1";
#else
        const std::string probe = "command -v " + shellQuote(tool) + " >/dev/null 2>&1";
#endif
        // The answer is remembered per tool name for the rest of the process.
        found = known.emplace(tool, runShell(probe, nullptr) == 0).first;
    }
    return found->second;
}

int runCommand(const std::string& command, std::string* output) {
    const int status = runShell(command, output);
    if (status != 0) {
        // A failure because the tool is not installed says which package brings it.
        const std::string tool = command.substr(0, command.find(' '));
        const auto package = toolPackages().find(tool);
        if (package != toolPackages().end() && !toolAvailable(tool)) {
            ADD_FAILURE() << "The tests need the program '" << tool << "' from the Debian package '"
                          << package->second << "' (scripts/deps.sh installs it).";
        }
    }
    return status;
}

// Each inner quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Returns a copy of the first stream whose codecType is "video", or nullopt when there is none.
std::optional<StreamFacts> FileFacts::video() const {
    for (const auto& stream : streams)
        if (stream.codecType == "video") return stream;
    return std::nullopt;
}

std::optional<StreamFacts> FileFacts::audio() const {
    for (const auto& stream : streams)
        if (stream.codecType == "audio") return stream;
    return std::nullopt;
}

std::optional<FileFacts> probeFile(const std::string& path, bool countFrames) {
    // -of default prints each section between [STREAM]/[FORMAT] tags as key=value lines;
    // 2>/dev/null throws away ffprobe's errors.
    const std::string command =
        std::string("ffprobe -v error ") + (countFrames ? "-count_frames " : "") +
        "-show_entries format=format_name,duration:stream=index,codec_type,codec_name,width,height,"
        "duration,nb_frames,nb_read_frames,sample_rate,channels -of default " +
        shellQuote(path) + " 2>/dev/null";
    std::string output;
    if (runCommand(command, &output) != 0) return std::nullopt;
    FileFacts facts;
    StreamFacts* stream = nullptr;
    bool inFormat = false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "[STREAM]") {
            facts.streams.emplace_back();
            // This pointer stays valid because the vector grows only at the next [STREAM], where
            // the pointer is replaced.
            stream = &facts.streams.back();
            continue;
        }
        if (line == "[FORMAT]") {
            inFormat = true;
            continue;
        }
        if (line == "[/STREAM]" || line == "[/FORMAT]") {
            stream = nullptr;
            inFormat = false;
            continue;
        }
        const auto equals = line.find('=');
        // Lines without '=' are skipped; the value is everything after the first '=', so it may
        // itself contain '='.
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // "duration" appears in both section kinds; the current section decides whether it is the
        // file's or the stream's.
        if (inFormat) {
            if (key == "format_name") facts.formatName = value;
            if (key == "duration") facts.durationSec = toNumber(value);
        } else if (stream) {
            if (key == "index") stream->index = static_cast<int>(toInteger(value, -1));
            if (key == "codec_type") stream->codecType = value;
            if (key == "codec_name") stream->codecName = value;
            if (key == "width") stream->width = static_cast<int>(toInteger(value, 0));
            if (key == "height") stream->height = static_cast<int>(toInteger(value, 0));
            if (key == "duration") stream->durationSec = toNumber(value);
            if (key == "nb_frames") stream->nbFrames = toInteger(value, -1);
            if (key == "nb_read_frames") stream->countedFrames = toInteger(value, -1);
            if (key == "sample_rate") stream->sampleRate = static_cast<int>(toInteger(value, 0));
            if (key == "channels") stream->channels = static_cast<int>(toInteger(value, 0));
        }
    }
    return facts;
}

}  // namespace fw::test
