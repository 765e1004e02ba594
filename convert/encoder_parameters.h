#pragma once

// How the output object is set up for each file of a conversion run: the frame size from the
// settings, then the streams and the parameters of the chosen output kind, then Create.

#include <cstdint>
#include <string>

#include "convert/conversion_settings.h"
#include "video/video_file.h"

namespace fw::convert {

enum class OutputKind { Avi, Mpeg1, Mpeg2, WindowsMedia, RealMedia };
enum class AviAudio { Pcm, ALaw, ULaw, Mp3, Gsm, Adpcm };

// The MP3 bit rate an AVI's audio is given, in kbit/s.
inline constexpr std::int32_t kAviMp3Kbps = 128;

// What the main window's options say about the output, read afresh for every file. Numbers are
// the number values of the combos' texts (0 for a text without a leading number).
struct EncoderChoice {
    OutputKind kind = OutputKind::Avi;
    AviAudio aviAudio = AviAudio::Pcm;
    double aviFrameRate = 0;
    double mpegVideoKbps = 0;
    double mpegFrameRate = 0;
    double mpegAudioKbps = 0;  // the MP2 bit rate of an MPEG output
    int wmvProfile = 1;        // 1-based, as the component counts
    int rmCodec = 1;
};

struct FrameSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The output frame size the saved settings ask for: Custom gives FrameWidth x FrameHeight, As
// Source the source's size, any other index its preset ("320 x 240"). The saved index decides, not
// a preset picked in the settings window and then cancelled. Sizes outside 16 bits raise
// std::overflow_error; an index that names no preset raises std::out_of_range.
FrameSize ChosenFrameSize(const ConversionSettings& settings, std::int32_t sourceWidth,
                          std::int32_t sourceHeight);

// Splits a preset text at its first "x" into width and height ("320 x 240" gives 320 and 240);
// std::invalid_argument when the text holds no "x".
FrameSize SplitPreset(const std::string& text);

// The container code Create takes for an output kind: 1 AVI, 2 MPEG, 3 Windows Media,
// 4 RealMedia.
int OutputTypeOf(OutputKind kind);

// Sets up `out` for the source opened in `in` and creates `path`, in the order each output kind
// asks: the AVI's audio compression, then the audio and video formats and the kind's own
// parameters, then Create. A source without video gives no picture size, so the output carries
// its sound alone. Component errors pass through.
void SetUpOutput(video::VideoFile& in, video::VideoFile& out, const EncoderChoice& choice,
                 FrameSize size, const std::string& path);

}  // namespace fw::convert
