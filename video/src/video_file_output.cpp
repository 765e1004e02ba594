// The output role of VideoFile: set-up calls record values, Create opens the file and its
// encoders, writes go to the OutputWriter, Close finalises the file.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <system_error>

#include "buffers.h"
#include "ffmpeg_ptr.h"
#include "ffmpeg_video_file.h"
#include "memory_release.h"
#include "output_codecs.h"
#include "output_fit.h"
#include "output_writer.h"

namespace fw::video {
namespace {

// What the SetAudio* calls record for AVI output. `kind` picks the encoder in aviAudio. A
// sampleRate or channels of 0 there means the source's value. `kbps` is read only for Mp3, where 0
// becomes 128 kbit/s.
struct AudioChoice {
    enum Kind { Pcm, Adpcm, ALaw, ULaw, Gsm, Mp3 } kind = Pcm;
    int sampleRate = 0;
    int channels = 0;
    int kbps = 0;
};

// A function-local static, so one dialog is shared by every FfmpegVideoFile.
// SetCodecSettingsDialog replaces it for all of them, and ConfigureAVICodec refuses to run while
// it is empty.
CodecSettingsDialog& settingsDialog() {
    static CodecSettingsDialog dialog;
    return dialog;
}

// Builds one entry per AVI codec, in the same order as aviVideoCodecs(), so aviSettings[i] always
// describes codec i. Only the capability flags and the default bit rate come from the codec; every
// other field keeps CodecSettings' defaults.
std::vector<CodecSettings> defaultAviSettings() {
    std::vector<CodecSettings> all;
    for (const AviVideoCodec& codec : aviVideoCodecs()) {
        CodecSettings s;
        s.codecName = codec.userName;
        s.hasQuality = codec.hasQuality;
        s.hasBitRate = codec.hasBitRate;
        s.bitRateKbps = codec.defaultKbps;
        s.hasKeyFrameInterval = codec.hasKeyFrameInterval;
        all.push_back(s);
    }
    return all;
}

// Indices are 1-based: the valid range is 1..count. With an empty list (count 0), every index is
// refused.
void checkIndex(std::int32_t index, std::size_t count, const char* list) {
    if (index < 1 || static_cast<std::size_t>(index) > count) {
        throw VideoError(kErrorGeneric, std::string("There is no ") + list + " number " +
                                            std::to_string(index) + " (there are " +
                                            std::to_string(count) + ")");
    }
}

AVRational toRational(double fps) {
    // Rates shown rounded ("23.97", "29.97") stand for the exact NTSC rates.
    for (const AVRational ntsc :
         {AVRational{24000, 1001}, AVRational{30000, 1001}, AVRational{60000, 1001}}) {
        if (std::abs(fps - av_q2d(ntsc)) < 0.01) return ntsc;
    }
    return av_d2q(fps, 1000);
}

// A rate the caller gives is used when it makes sense, else the source's, else 25.
double usableRate(double wanted, double source) {
    // Only rates in (0, 240] count. For example, wanted 0 and source 29.97 gives 29.97; wanted 0
    // and source 0 gives 25.
    if (wanted > 0 && wanted <= 240) return wanted;
    if (source > 0 && source <= 240) return source;
    return 25;
}

// MPEG video allows only a few rates; the nearest one is taken.
AVRational legalMpegRate(double fps) {
    // The comparison is strict, so on a tie the earlier entry wins. For example, 29 is 0.97 from
    // 30000/1001 but 1 from 30, so 30000/1001 is chosen; 60 ends at 30/1.
    const AVRational legal[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};
    AVRational best = legal[0];
    for (const AVRational r : legal) {
        if (std::abs(av_q2d(r) - fps) < std::abs(av_q2d(best) - fps)) best = r;
    }
    return best;
}

// Returns the first name this FFmpeg build has an encoder for. When none is found, it still
// returns the first name rather than nothing.
const char* firstEncoder(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (avcodec_find_encoder_by_name(name)) return name;
    }
    return *names.begin();
}

}  // namespace

// The output role's state. Set-up calls only store values here; Create turns them into an
// OutputSettings through plan() and opens the writer. The object outlives each file, so choices
// carry over to the next Create.
struct FfmpegVideoFile::Output {
    // From SetAudioFormat / SetVideoFormat: what the source gives.
    int sourceRate = 0;
    int sourceChannels = 0;
    int width = 0;
    int height = 0;
    double sourceFrameRate = 0;
    bool includeAudio = true;
    bool includeVideo = true;
    AudioChoice audio;
    // 0 means the source size set by SetVideoFormat (see aviVideo); the same rule holds for the
    // mpeg sizes and both frame rates.
    int aviWidth = 0, aviHeight = 0;
    double aviFrameRate = 0;
    // mpegVersion is only ever 1 or 2. mpegKbps and mpegAudioKbps of 0 select the defaults chosen
    // in plan().
    int mpegVersion = 1, mpegKbps = 0, mpegWidth = 0, mpegHeight = 0, mpegAudioKbps = 0;
    double mpegFrameRate = 0;
    // 1-based list positions, each validated by checkIndex where it is set and again where it is
    // used.
    std::int32_t aviIndex = 1;
    std::int32_t wmvIndex = 1;
    std::int32_t rmIndex = 1;
    // Edited only through ConfigureAVICodec, and kept across files because Output is not recreated
    // by Create or Close.
    std::vector<CodecSettings> aviSettings = defaultAviSettings();
    // Non-null only between Create and Close or FinishOutput; the write calls refuse to run
    // without it.
    std::unique_ptr<OutputWriter> writer;
    // The writer being closed behind the caller, after FinishOutput.
    std::future<void> finishing;

    OutputSettings plan(const std::string& path, int outputType) const;
    std::optional<AudioEncoderSettings> aviAudio() const;
    VideoEncoderSettings aviVideo(const std::string& path) const;
    // `codecName` is the codec as the user picked it, for the message when the size is refused.
    VideoEncoderSettings baseVideo(const std::string& path, const std::string& codecName,
                                   const std::string& encoder, int w, int h, AVRational rate,
                                   int multiple) const;
    // Clamps the source's channel count to 1..atMost. For example, a 6-channel source with atMost
    // 2 gives 2.
    int audioChannels(int atMost) const { return std::clamp(sourceChannels, 1, atMost); }
    // plan() adds an audio stream only when both source values are positive.
    bool hasAudio() const { return sourceRate > 0 && sourceChannels > 0; }
};

void FfmpegVideoFile::OutputDeleter::operator()(Output* output) const {
    delete output;
}

// Created on first use, so set-up calls work before any Create. The returned reference is never
// null.
FfmpegVideoFile::Output& FfmpegVideoFile::output() {
    if (!out_) out_.reset(new Output);
    return *out_;
}

// A finish still running behind the caller is waited for first; get() rethrows any failure of that
// close here.
void FfmpegVideoFile::closeOutput() {
    if (!out_) return;
    if (out_->finishing.valid()) {
        std::future<void> finishing = std::move(out_->finishing);
        finishing.get();
    }
    if (!out_->writer) return;
    // The next file starts with both streams in; the caller leaves one out again when it wants.
    out_->includeAudio = true;
    out_->includeVideo = true;
    // The writer is taken out of out_ before closing, so even if close() throws, no later write
    // reaches a half-closed writer.
    std::unique_ptr<OutputWriter> writer = std::move(out_->writer);
    writer->close();
    writer.reset();
    // Runs after the writer is destroyed, so its buffers are among what is given back.
    releaseFreedMemory();
}

// Reads out_ directly instead of calling output(), so asking for a name creates no Output. It
// falls back to index 1, and gives "" when the index is off the list (an empty list included).
std::string FfmpegVideoFile::outputVideoCodecName() {
    const auto& codecs = aviVideoCodecs();
    const std::int32_t index = out_ ? out_->aviIndex : 1;
    if (index < 1 || static_cast<std::size_t>(index) > codecs.size()) return "";
    return codecs[static_cast<std::size_t>(index) - 1].userName;
}

void VideoFile::SetCodecSettingsDialog(CodecSettingsDialog dialog) {
    settingsDialog() = std::move(dialog);
}

// ---- set-up ----

void FfmpegVideoFile::SetAudioFormat(std::int32_t sampleRate, std::int32_t channels) {
    output().sourceRate = sampleRate;
    output().sourceChannels = channels;
}

void FfmpegVideoFile::SetVideoFormat(std::int32_t width, std::int32_t height, double frameRate) {
    Output& o = output();
    o.width = width;
    o.height = height;
    o.sourceFrameRate = frameRate;
}

// Stored for the next Create, and also passed to a writer already open, so a stream can be left
// out partway through a file.
void FfmpegVideoFile::IncludeAudio(bool include) {
    output().includeAudio = include;
    if (out_->writer) out_->writer->includeAudio(include);
}

void FfmpegVideoFile::IncludeVideo(bool include) {
    output().includeVideo = include;
    if (out_->writer) out_->writer->includeVideo(include);
}

// These replace the whole choice at once. A sample rate of 0 falls back to the source rate in
// aviAudio.
void FfmpegVideoFile::SetAudioPCM(std::int32_t sampleRate, std::int32_t channels) {
    output().audio = {AudioChoice::Pcm, sampleRate, channels, 0};
}
void FfmpegVideoFile::SetAudioADPCM(std::int32_t sampleRate, std::int32_t channels) {
    output().audio = {AudioChoice::Adpcm, sampleRate, channels, 0};
}
void FfmpegVideoFile::SetAudioALaw(std::int32_t sampleRate, std::int32_t channels) {
    output().audio = {AudioChoice::ALaw, sampleRate, channels, 0};
}
void FfmpegVideoFile::SetAudioULaw(std::int32_t sampleRate, std::int32_t channels) {
    output().audio = {AudioChoice::ULaw, sampleRate, channels, 0};
}
// GSM is recorded as mono here, and aviAudio forces 8000 Hz mono whatever is stored.
void FfmpegVideoFile::SetAudioGSM(std::int32_t sampleRate) {
    output().audio = {AudioChoice::Gsm, sampleRate, 1, 0};
}
void FfmpegVideoFile::SetAudioMP3(std::int32_t kbps, std::int32_t sampleRate,
                                  std::int32_t channels) {
    output().audio = {AudioChoice::Mp3, sampleRate, channels, kbps};
}

void FfmpegVideoFile::SetAVIVideo(std::int32_t width, std::int32_t height, double frameRate) {
    Output& o = output();
    o.aviWidth = width;
    o.aviHeight = height;
    o.aviFrameRate = frameRate;
}

void FfmpegVideoFile::SetMPEGVideo(std::int32_t version, std::int32_t kbps, std::int32_t width,
                                   std::int32_t height, double frameRate) {
    Output& o = output();
    // Any version other than 2 is treated as 1.
    o.mpegVersion = version == 2 ? 2 : 1;
    o.mpegKbps = kbps;
    o.mpegWidth = width;
    o.mpegHeight = height;
    o.mpegFrameRate = frameRate;
}

void FfmpegVideoFile::SetMPEGAudio(std::int32_t kbps) {
    output().mpegAudioKbps = kbps;
}

// ---- codec lists ----

std::int32_t FfmpegVideoFile::AVICodecCount() {
    return static_cast<std::int32_t>(aviVideoCodecs().size());
}
std::int32_t FfmpegVideoFile::AVICodecIndex() {
    return output().aviIndex;
}
void FfmpegVideoFile::SetAVICodecIndex(std::int32_t index) {
    checkIndex(index, aviVideoCodecs().size(), "AVI codec");
    output().aviIndex = index;
}

// Opens the shared dialog on a copy of the current codec's settings. The copy is kept only when
// the dialog accepts, and only after the capability flags are restored and the values clamped.
void FfmpegVideoFile::ConfigureAVICodec() {
    Output& o = output();
    checkIndex(o.aviIndex, o.aviSettings.size(), "AVI codec");
    CodecSettings& current = o.aviSettings[static_cast<std::size_t>(o.aviIndex) - 1];
    if (!current.hasQuality && !current.hasBitRate && !current.hasKeyFrameInterval) {
        throw VideoError(kErrorNoSettings, "The codec " + current.codecName + " has no settings");
    }
    if (!settingsDialog()) {
        throw VideoError(kErrorNoSettings, "No settings dialog is available");
    }
    CodecSettings edited = current;
    // A false return means the user cancelled: the stored settings stay untouched.
    if (!settingsDialog()(edited)) return;
    // The dialog may change the values, not what the codec offers.
    edited.codecName = current.codecName;
    edited.hasQuality = current.hasQuality;
    edited.hasBitRate = current.hasBitRate;
    edited.hasKeyFrameInterval = current.hasKeyFrameInterval;
    edited.quality = std::clamp(edited.quality, 1, 100);
    // The bit rate is used only when the codec offers one, and either the dialog asked for it or
    // there is no quality to use instead. For example, hasBitRate with no hasQuality always gives
    // true.
    edited.useBitRate = edited.hasBitRate && (edited.useBitRate || !edited.hasQuality);
    edited.bitRateKbps = std::max(edited.bitRateKbps, 1);
    edited.keyFrameInterval = std::max(edited.keyFrameInterval, 0);
    current = edited;
}

std::int32_t FfmpegVideoFile::WMVProfileCount() {
    return static_cast<std::int32_t>(wmvProfiles().size());
}
std::int32_t FfmpegVideoFile::WMVProfileIndex() {
    return output().wmvIndex;
}
void FfmpegVideoFile::SetWMVProfileIndex(std::int32_t index) {
    checkIndex(index, wmvProfiles().size(), "Windows Media profile");
    output().wmvIndex = index;
}
// The default index 1 is checked too, since it is out of range when the profile list is empty.
std::string FfmpegVideoFile::WMVProfileName() {
    const std::int32_t index = output().wmvIndex;
    checkIndex(index, wmvProfiles().size(), "Windows Media profile");
    return wmvProfiles()[static_cast<std::size_t>(index) - 1].name;
}

std::int32_t FfmpegVideoFile::RMCodecCount() {
    return static_cast<std::int32_t>(rmCodecs().size());
}
std::int32_t FfmpegVideoFile::RMCodecIndex() {
    return output().rmIndex;
}
void FfmpegVideoFile::SetRMCodecIndex(std::int32_t index) {
    checkIndex(index, rmCodecs().size(), "RealMedia codec");
    output().rmIndex = index;
}
std::string FfmpegVideoFile::RMCodecName() {
    const std::int32_t index = output().rmIndex;
    checkIndex(index, rmCodecs().size(), "RealMedia codec");
    return rmCodecs()[static_cast<std::size_t>(index) - 1].name;
}

// ---- the file ----

VideoEncoderSettings FfmpegVideoFile::Output::baseVideo(const std::string& path,
                                                        const std::string& codecName,
                                                        const std::string& encoder, int w, int h,
                                                        AVRational rate, int multiple) const {
    // Sizes the encoder cannot take become the nearest one it can, in the same shape; one that
    // cannot keep its shape is refused here, before the file is made.
    PictureLimits limits = pictureLimits(encoder);
    // The stricter of the encoder's and the caller's multiple wins. For example, an encoder
    // multiple of 2 and a codec multiple of 16 give 16.
    limits.multiple = std::max(limits.multiple, multiple);
    const std::optional<FrameSize> fitted = fitPicture({w, h}, limits);
    if (!fitted) {
        throw VideoError(kErrorCannotCreate,
                         "\"" + path + "\" cannot be made: pictures of " + sizeText({w, h}) +
                             " pixels cannot be encoded as " + codecName +
                             " in that shape (its sides are multiples of " +
                             std::to_string(limits.multiple) + " pixels, at most " +
                             sizeText({limits.maxWidth, limits.maxHeight}) + ")");
    }
    // Only the encoder, size and rate are filled in here; each caller adds the pixel format, bit
    // rate or quality it needs.
    VideoEncoderSettings v;
    v.encoder = encoder;
    v.width = fitted->width;
    v.height = fitted->height;
    v.rateNum = rate.num;
    v.rateDen = rate.den;
    return v;
}

VideoEncoderSettings FfmpegVideoFile::Output::aviVideo(const std::string& path) const {
    checkIndex(aviIndex, aviVideoCodecs().size(), "AVI codec");
    const auto i = static_cast<std::size_t>(aviIndex) - 1;
    const AviVideoCodec& codec = aviVideoCodecs()[i];
    const CodecSettings& s = aviSettings[i];
    // Sizes and rate of 0 fall back to what the source gives.
    const int w = aviWidth > 0 ? aviWidth : width;
    const int h = aviHeight > 0 ? aviHeight : height;
    VideoEncoderSettings v =
        baseVideo(path, codec.userName, codec.encoder, w, h,
                  toRational(usableRate(aviFrameRate, sourceFrameRate)), codec.sizeMultiple);
    v.pixelFormat = codec.pixelFormat;
    // A key-frame interval of 0 leaves v.keyFrameInterval unset, so the encoder's own default
    // applies.
    if (s.hasKeyFrameInterval && s.keyFrameInterval > 0) v.keyFrameInterval = s.keyFrameInterval;
    // A chosen bit rate wins over quality; quality is mapped per encoder only when no bit rate is
    // used.
    if (s.hasBitRate && s.useBitRate) {
        v.bitRate = static_cast<std::int64_t>(s.bitRateKbps) * 1000;
    } else if (s.hasQuality) {
        if (codec.encoder == "mjpeg") {
            v.jpegQuality = s.quality;
        } else if (codec.encoder == "libx264") {
            // Quality 100 gives crf 10, quality 50 gives 30, and quality 1 gives 49.6: lower crf
            // means better pictures.
            v.crf = 10 + (100 - s.quality) * 0.4;
        } else {
            // Integer arithmetic. Quality 100 gives 2, quality 50 gives 2 + 1450/99 = 16, and
            // quality 1 gives 31.
            v.qscale = 2 + (100 - s.quality) * 29 / 99;
        }
    }
    return v;
}

// Always returns a value. Channels are held to 1..2, so a 6-channel source with no choice made
// becomes stereo.
std::optional<AudioEncoderSettings> FfmpegVideoFile::Output::aviAudio() const {
    AudioEncoderSettings a;
    a.sampleRate = audio.sampleRate > 0 ? audio.sampleRate : sourceRate;
    a.channels = std::clamp(audio.channels > 0 ? audio.channels : sourceChannels, 1, 2);
    switch (audio.kind) {
        case AudioChoice::Pcm:
            a.encoder = "pcm_s16le";
            break;
        case AudioChoice::ALaw:
            a.encoder = "pcm_alaw";
            break;
        case AudioChoice::ULaw:
            a.encoder = "pcm_mulaw";
            break;
        case AudioChoice::Adpcm:
            a.encoder = "adpcm_ms";
            break;
        case AudioChoice::Mp3:
            a.encoder = firstEncoder({"libmp3lame", "libshine"});
            a.bitRate = static_cast<std::int64_t>(audio.kbps > 0 ? audio.kbps : 128) * 1000;
            break;
        case AudioChoice::Gsm:
            // GSM 6.10 is defined for 8000 Hz mono only; the Microsoft variant is AVI's.
            a.encoder = "libgsm_ms";
            a.sampleRate = 8000;
            a.channels = 1;
            break;
    }
    return a;
}

// Video is planned only once SetVideoFormat gave a positive size, and audio only when hasAudio().
// Each output type reads its own recorded values; an unknown type is refused before any file
// exists.
OutputSettings FfmpegVideoFile::Output::plan(const std::string& path, int outputType) const {
    OutputSettings plan;
    plan.path = path;
    const bool video = width > 0 && height > 0;
    switch (outputType) {
        case OutputAvi:
            plan.muxer = "avi";
            if (video) plan.video = aviVideo(path);
            if (hasAudio()) plan.audio = aviAudio();
            break;
        case OutputMpeg: {
            // MPEG-1 goes into a system stream, MPEG-2 into a program stream.
            plan.muxer = mpegVersion == 2 ? "vob" : "mpeg";
            if (video) {
                const int w = mpegWidth > 0 ? mpegWidth : width;
                const int h = mpegHeight > 0 ? mpegHeight : height;
                plan.video =
                    baseVideo(path, mpegVersion == 2 ? "MPEG-2 video" : "MPEG-1 video",
                              mpegVersion == 2 ? "mpeg2video" : "mpeg1video", w, h,
                              legalMpegRate(usableRate(mpegFrameRate, sourceFrameRate)), 2);
                // Defaults when no rate was set: 2376 kbit/s for MPEG-2 and 1150 kbit/s for
                // MPEG-1.
                const int kbps = mpegKbps > 0 ? mpegKbps : (mpegVersion == 2 ? 2376 : 1150);
                plan.video->bitRate = static_cast<std::int64_t>(kbps) * 1000;
            }
            if (hasAudio()) {
                AudioEncoderSettings a;
                a.encoder = "mp2";
                a.channels = audioChannels(2);
                // The rates of MPEG-1 audio; the encoder's lower ones do not suit these streams.
                a.sampleRate = sourceRate >= 46050 ? 48000 : (sourceRate >= 38050 ? 44100 : 32000);
                a.bitRate = mpegAudioKbps > 0 ? static_cast<std::int64_t>(mpegAudioKbps) * 1000
                                              : (a.channels == 1 ? 96000 : 192000);
                plan.audio = a;
            }
            break;
        }
        case OutputWmv: {
            plan.muxer = "asf";
            checkIndex(wmvIndex, wmvProfiles().size(), "Windows Media profile");
            const WmvProfile& p = wmvProfiles()[static_cast<std::size_t>(wmvIndex) - 1];
            if (video) {
                // Windows Media ignores the AVI and MPEG overrides: the size is the source's, and
                // the rate is the source's or else 25.
                plan.video = baseVideo(path, p.name, p.videoEncoder, width, height,
                                       toRational(usableRate(sourceFrameRate, 0)), 2);
                plan.video->bitRate = static_cast<std::int64_t>(p.videoKbps) * 1000;
            }
            if (hasAudio()) {
                AudioEncoderSettings a;
                a.encoder = "wmav2";
                a.sampleRate = p.audioRate;
                // The profile's channel count caps the source's.
                a.channels = audioChannels(p.audioChannels);
                a.bitRate = static_cast<std::int64_t>(p.audioKbps) * 1000;
                plan.audio = a;
            }
            break;
        }
        case OutputRealMedia: {
            plan.muxer = "rm";
            checkIndex(rmIndex, rmCodecs().size(), "RealMedia codec");
            const RmCodec& c = rmCodecs()[static_cast<std::size_t>(rmIndex) - 1];
            if (video) {
                // RealMedia keeps whole frames per second, and a frame must fit one of its
                // packets: the encoder is held to frames below that size.
                const int rate = realMediaRate(sourceFrameRate);
                plan.video = baseVideo(path, c.name, c.videoEncoder, width, height,
                                       AVRational{rate, 1}, c.sizeMultiple);
                plan.video->maxFrameBytes = kRealMediaMaxFrameBytes;
                // The bit rate is held to half of what full-size frames would make per second. For
                // example, at rate 25 that is kRealMediaMaxFrameBytes × 8 × 25 / 2, which is 100 ×
                // kRealMediaMaxFrameBytes bit/s.
                plan.video->bitRate =
                    std::min<std::int64_t>(static_cast<std::int64_t>(c.videoKbps) * 1000,
                                           std::int64_t{kRealMediaMaxFrameBytes} * 8 * rate / 2);
            }
            if (hasAudio()) {
                AudioEncoderSettings a;
                a.encoder = "ac3";
                // AC-3 takes the source sample rate unchanged.
                a.sampleRate = sourceRate;
                a.channels = audioChannels(2);
                a.bitRate = static_cast<std::int64_t>(c.audioKbps) * 1000;
                plan.audio = a;
            }
            break;
        }
        default:
            throw VideoError(kErrorCannotCreate,
                             "\"" + path + "\" cannot be made: there is no output type " +
                                 std::to_string(outputType) +
                                 " (1 AVI, 2 MPEG, 3 Windows Media, 4 RealMedia)");
    }
    return plan;
}

// Closing first waits for any pending finish and may rethrow its failure. If plan() or the
// writer's constructor throws, o.writer stays empty, so no output is left open.
void FfmpegVideoFile::Create(const std::string& path, int outputType) {
    closeOutput();
    Output& o = output();
    if (path.empty()) throw VideoError(kErrorCannotCreate, "The output file has no name");
    auto writer = std::make_unique<OutputWriter>(o.plan(path, outputType));
    writer->includeAudio(o.includeAudio);
    writer->includeVideo(o.includeVideo);
    o.writer = std::move(writer);
}

void FfmpegVideoFile::WriteVideoFrame(Bytes frame) {
    // The view is taken while `frame` still holds the bytes, before they are moved into the writer
    // in the same call.
    const FrameView view = viewFrame(frame);
    if (!out_ || !out_->writer) throw VideoError(kErrorNotOpen, "No output file is open");
    out_->writer->writeVideo(view, std::move(frame));
}

void FfmpegVideoFile::WriteAudio(Bytes block) {
    const AudioView view = viewAudio(block);
    if (!out_ || !out_->writer) throw VideoError(kErrorNotOpen, "No output file is open");
    out_->writer->writeAudio(view, std::move(block));
}

// Does nothing when no file is open. Resets the stream flags as closeOutput does, and leaves
// out_->writer empty, so later writes fail with kErrorNotOpen.
void FfmpegVideoFile::FinishOutput() {
    if (!out_ || !out_->writer) return;
    out_->includeAudio = true;
    out_->includeVideo = true;
    // A shared_ptr, so the lambda's copy keeps the writer alive on the other thread after this
    // call returns.
    const std::shared_ptr<OutputWriter> writer(std::move(out_->writer));
    // Held-back frames of an encoder with look-ahead take a second and more to come out: the
    // caller's thread is left free meanwhile. The writer is used by that thread alone from here.
    try {
        // std::launch::async runs close() on a new thread; std::async reports a thread it cannot
        // start with std::system_error.
        out_->finishing = std::async(std::launch::async, [writer] { writer->close(); });
    } catch (const std::system_error&) {
        // No thread to be had: the file is finished here, as Close would.
        std::promise<void> done;
        try {
            writer->close();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
        out_->finishing = done.get_future();
    }
}

// Returns true at once when nothing is pending. A negative wait becomes 0, which only polls. While
// close() runs, it returns false and keeps the future.
bool FfmpegVideoFile::OutputFinished(std::int32_t waitMs) {
    if (!out_ || !out_->finishing.valid()) return true;
    const auto wait = std::chrono::milliseconds(std::max<std::int32_t>(waitMs, 0));
    if (out_->finishing.wait_for(wait) != std::future_status::ready) return false;
    // Once ready, the future is moved out, so close()'s failure is rethrown once and later calls
    // return true.
    std::future<void> finishing = std::move(out_->finishing);
    finishing.get();
    return true;
}

}  // namespace fw::video
