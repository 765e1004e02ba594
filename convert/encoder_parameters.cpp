/*
 * Turns the saved settings and the main window's choices into the output's frame size, streams and
 * container, then creates the output file. ChosenFrameSize picks the size from the saved index and
 * parses preset texts with SplitPreset. SetUpOutput configures each output kind and calls Create
 * with the code from OutputTypeOf. Int16 and Int32 round and range-check numbers before they reach
 * the component.
 */
#include "convert/encoder_parameters.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/number_text.h"

namespace fw::convert {

namespace {

// The settings keep sizes as 16-bit numbers; a size that does not fit is an overflow, as it
// would be when stored.
std::int32_t Int16(double value) {
    // nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2 and 3.5 gives
    // 4. The negated test also rejects NaN, since every comparison with NaN is false.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        throw std::overflow_error("Overflow");
    }
    return static_cast<std::int32_t>(rounded);
}

// Works like Int16 over the 32-bit range; here it checks the MPEG bit rates.
std::int32_t Int32(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error("Overflow");
    }
    return static_cast<std::int32_t>(rounded);
}

void SetAviAudio(video::VideoFile& in, video::VideoFile& out, AviAudio audio) {
    // The source's format is read right before each call, as the compression takes it.
    switch (audio) {
        case AviAudio::Pcm:
            out.SetAudioPCM(in.SampleRate(), in.Channels());
            break;
        case AviAudio::ALaw:
            out.SetAudioALaw(in.SampleRate(), in.Channels());
            break;
        case AviAudio::ULaw:
            out.SetAudioULaw(in.SampleRate(), in.Channels());
            break;
        case AviAudio::Mp3: {
            const std::int32_t rate = in.SampleRate();
            out.SetAudioMP3(kAviMp3Kbps, rate, in.Channels());
            break;
        }
        case AviAudio::Gsm:
            // GSM is given the sample rate alone, with no channel count.
            out.SetAudioGSM(in.SampleRate());
            break;
        case AviAudio::Adpcm:
            out.SetAudioADPCM(in.SampleRate(), in.Channels());
            break;
    }
}

void SetStreamFormats(video::VideoFile& in, video::VideoFile& out, FrameSize size) {
    // The audio format is set before the video format. AVI comes here after its audio compression;
    // Windows Media and RealMedia come after their profile or codec.
    const std::int32_t rate = in.SampleRate();
    out.SetAudioFormat(rate, in.Channels());
    out.SetVideoFormat(size.width, size.height, in.FrameRate());
}

}  // namespace

FrameSize SplitPreset(const std::string& text) {
    const std::size_t x = text.find('x');
    // "Custom..." and "As Source" hold no x and would raise here.
    if (x == std::string::npos) {
        throw std::invalid_argument("The frame size \"" + text + "\" names no width and height");
    }
    return {Int16(common::Val(text.substr(0, x))), Int16(common::Val(text.substr(x + 1)))};
}

FrameSize ChosenFrameSize(const ConversionSettings& settings, std::int32_t sourceWidth,
                          std::int32_t sourceHeight) {
    // Custom and As Source are tested before the range check, so indexes 14 and 15 never reach
    // SplitPreset.
    if (settings.ResIndex == kFrameSizeCustom) {
        return {Int16(settings.FrameWidth), Int16(settings.FrameHeight)};
    }
    if (settings.ResIndex == kFrameSizeAsSource) {
        return {Int16(sourceWidth), Int16(sourceHeight)};
    }
    if (settings.ResIndex < 0 || settings.ResIndex >= kFrameSizeCount) {
        throw std::out_of_range("There is no frame size " + std::to_string(settings.ResIndex));
    }
    return SplitPreset(kFrameSizes[settings.ResIndex]);
}

int OutputTypeOf(OutputKind kind) {
    switch (kind) {
        case OutputKind::Avi:
            return video::OutputAvi;
        case OutputKind::Mpeg1:
        case OutputKind::Mpeg2:
            return video::OutputMpeg;
        case OutputKind::WindowsMedia:
            return video::OutputWmv;
        case OutputKind::RealMedia:
            return video::OutputRealMedia;
    }
    // Reached only for a value that is none of the named kinds, which falls back to the AVI code.
    return video::OutputAvi;
}

void SetUpOutput(video::VideoFile& in, video::VideoFile& out, const EncoderChoice& choice,
                 FrameSize size, const std::string& path) {
    // Without a picture there is nothing to size: the output carries the sound alone.
    if (!in.HasVideo()) size = {};
    switch (choice.kind) {
        case OutputKind::Avi:
            SetAviAudio(in, out, choice.aviAudio);
            SetStreamFormats(in, out, size);
            out.SetAVIVideo(size.width, size.height, choice.aviFrameRate);
            break;
        case OutputKind::Mpeg1:
        case OutputKind::Mpeg2:
            SetStreamFormats(in, out, size);
            // Mpeg2 gives version 2 and Mpeg1 gives version 1. A bit rate outside 32 bits raises
            // here, before Create runs.
            out.SetMPEGVideo(choice.kind == OutputKind::Mpeg2 ? 2 : 1, Int32(choice.mpegVideoKbps),
                             size.width, size.height, choice.mpegFrameRate);
            out.SetMPEGAudio(Int32(choice.mpegAudioKbps));
            break;
        case OutputKind::WindowsMedia:
            out.SetWMVProfileIndex(choice.wmvProfile);
            SetStreamFormats(in, out, size);
            break;
        case OutputKind::RealMedia:
            out.SetRMCodecIndex(choice.rmCodec);
            SetStreamFormats(in, out, size);
            break;
    }
    out.Create(path, OutputTypeOf(choice.kind));
}

}  // namespace fw::convert
