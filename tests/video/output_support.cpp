/*
 * Builds video frames and audio blocks by hand in the layout the output role takes, and reads
 * facts back from the written files by running ffprobe or opening the file. SyntheticSource feeds
 * the copy loop from two counters, frames_ and samples_. Its positions are derived from those
 * counters, so each read moves the next position forward, and reads come back empty once the
 * position reaches the length.
 */
#include "tests/video/output_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "buffers.h"
#include "tests/video/clips.h"

namespace fw::test {

video::Bytes syntheticFrame(int width, int height, std::int64_t positionMs, int shade) {
    // The header block is padded to 64 bytes, as the component lays its frames out.
    const std::size_t headerBytes = (sizeof(video::FrameHeader) + 63) / 64 * 64;
    video::FrameHeader h{};
    h.magic = video::kFrameMagic;
    h.headerSize = static_cast<std::uint32_t>(headerBytes);
    h.width = width;
    h.height = height;
    h.pixelFormat = 0;  // planar 4:2:0, 8 bits
    h.colorRange = 1;   // limited
    h.colorSpace = 2;   // unspecified
    h.planeCount = 3;
    h.linesize[0] = width;
    // The chroma planes are half wide and half high; at 160×120, Y holds 19200 bytes and U and V
    // 4800 each.
    h.linesize[1] = h.linesize[2] = width / 2;
    h.planeBytes[0] = width * height;
    h.planeBytes[1] = h.planeBytes[2] = (width / 2) * (height / 2);
    h.positionMs = positionMs;
    h.sarNum = 1;
    h.sarDen = 1;
    // Every byte starts at 128, the neutral chroma value; only the luma plane is then overwritten
    // with the shade.
    video::Bytes out(headerBytes + static_cast<std::size_t>(h.planeBytes[0] + 2 * h.planeBytes[1]),
                     128);
    std::memcpy(out.data(), &h, sizeof h);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(headerBytes),
              out.begin() + static_cast<std::ptrdiff_t>(headerBytes) + h.planeBytes[0],
              static_cast<std::uint8_t>(shade));
    return out;
}

video::Bytes toneBlock(int sampleRate, int channels, std::int64_t positionMs, int ms) {
    // Milliseconds become sample frames: 40 ms at 44100 Hz gives 1764, with any fraction dropped.
    return toneFrames(sampleRate, channels, positionMs, sampleRate * ms / 1000);
}

video::Bytes toneFrames(int sampleRate, int channels, std::int64_t positionMs, int frames) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        // Time is counted from positionMs, so consecutive blocks carry on the same tone without a
        // jump in phase.
        const double t = static_cast<double>(i) / sampleRate + positionMs / 1000.0;
        const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * t));
        for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i * channels + c)] = value;
    }
    // The byte count is twice the sample count, since each sample is 16 bits with the channels
    // interleaved.
    return video::packAudio(reinterpret_cast<const std::uint8_t*>(pcm.data()),
                            static_cast<int>(pcm.size() * 2), sampleRate, channels, positionMs);
}

StreamSpan streamSpan(const std::string& path, const std::string& kind) {
    std::string output;
    runCommand("ffprobe -v error -select_streams " + kind +
                   ":0 -show_entries packet=pts_time,dts_time,duration_time,flags -of csv=p=0 " +
                   shellQuote(path),
               &output);
    StreamSpan span;
    std::vector<double> starts;
    std::istringstream lines(output);
    std::string line;
    double end = 0;
    double ptsAfterDts = 0;
    bool any = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string pts, dts, duration, flags;
        std::getline(fields, pts, ',');
        std::getline(fields, dts, ',');
        std::getline(fields, duration, ',');
        const bool hasPts = !pts.empty() && pts != "N/A";
        const bool hasDts = !dts.empty() && dts != "N/A";
        // Keeps the presentation-after-decoding offset of the last packet that had both times.
        if (hasPts && hasDts) ptsAfterDts = std::stod(pts) - std::stod(dts);
        // AVI keeps decoding times only, and MPEG streams leave out some presentation times:
        // those follow from the decoding time as the packets before them did.
        if (!hasPts && hasDts) pts = std::to_string(std::stod(dts) + ptsAfterDts);
        std::getline(fields, flags, ',');
        // A packet with neither time is skipped and not counted.
        if (pts.empty() || pts == "N/A") continue;
        const double t = std::stod(pts);
        const double d = (duration.empty() || duration == "N/A") ? 0 : std::stod(duration);
        ++span.packets;
        if (flags.find('K') != std::string::npos) ++span.keyFrames;
        starts.push_back(t);
        end = any ? std::max(end, t + d) : t + d;
        any = true;
    }
    if (!any) return span;
    // Packets arrive in decoding order, which can differ from presentation order, so the earliest
    // start is found by sorting.
    std::sort(starts.begin(), starts.end());
    span.start = starts.front();
    // Containers that keep no packet durations: the last packet lasts as long as a typical one.
    if (end <= starts.back() && starts.size() > 1) {
        end = starts.back() +
              (starts.back() - starts.front()) / static_cast<double>(starts.size() - 1);
    }
    span.end = end;
    return span;
}

std::string videoFrameRate(const std::string& path) {
    std::string output;
    runCommand(
        "ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of "
        "default=nw=1:nk=1 " +
            shellQuote(path),
        &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

std::vector<std::uint8_t> fileStart(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Trimmed to what was actually read: a shorter file gives fewer bytes, and a file that cannot
    // be opened gives none.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace fw::test

namespace fw::test {

SyntheticSource::SyntheticSource(int width, int height, double frameRate, int sampleRate,
                                 int channels, int lengthMs)
    : width_(width),
      height_(height),
      frameRate_(frameRate),
      rate_(sampleRate),
      channels_(channels),
      length_(lengthMs) {}

std::int32_t SyntheticSource::VideoPosition() {
    // Derived from the frames read: 25 frames at 25 fps gives 1000 ms.
    return static_cast<std::int32_t>(static_cast<double>(frames_) * 1000 / frameRate_);
}

std::int32_t SyntheticSource::AudioPosition() {
    // A rate of 0 means the source has no audio, so the position stays 0 and nothing is divided by
    // it.
    return rate_ ? static_cast<std::int32_t>(samples_ * 1000 / rate_) : 0;
}

video::Bytes SyntheticSource::ReadVideoFrame() {
    if (!width_ || VideoPosition() >= length_) return {};
    const std::int64_t position = VideoPosition();
    ++frames_;
    // The shade steps by 5 a frame, counted after the increment, and wraps at 256.
    return syntheticFrame(width_, height_, position, static_cast<int>(frames_ * 5 % 256));
}

video::Bytes SyntheticSource::ReadAudio(int blockBytes) {
    if (!rate_ || AudioPosition() >= length_) return {};
    const std::int64_t position = AudioPosition();
    // The samples still due before the length: 4000 ms at 44100 Hz is 176400 in all.
    const std::int64_t left = static_cast<std::int64_t>(length_) * rate_ / 1000 - samples_;
    // Samples are 16 bits, so 4096 bytes of stereo is 1024 sample frames; the last block is cut to
    // what is left.
    const std::int64_t count = std::min<std::int64_t>(blockBytes / (2 * channels_), left);
    samples_ += count;
    return toneFrames(rate_, channels_, position, static_cast<int>(count));
}

}  // namespace fw::test
