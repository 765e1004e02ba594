/*
 * Runs the bench's jobs through the video component and builds the equivalent ffmpeg command line
 * for each. A conversion opens the source, sets up the output for its output type, creates the
 * output and copies both streams with the shared copy loop. An extraction reads every video frame,
 * turns it into a picture through a transform and hands that to the image saver. allJobs holds the
 * fixed table that findJob searches by exact name and that runJob dispatches on.
 */
#include "bench/jobs.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "convert/copy_loop.h"
#include "video/image_file.h"
#include "video/image_saver.h"
#include "video/video_component.h"
#include "video/video_file.h"
#include "video/video_transform.h"

namespace fw::bench {
namespace {

using video::VideoFile;

// Wraps the text in single quotes for a POSIX shell; an embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Selects the first entry of a codec list whose name starts with `prefix`.
template <typename Count, typename Select, typename Name>
void selectByName(const std::string& prefix, Count count, Select select, Name name) {
    // Entries are numbered from 1, and each is selected before its name is read, so on success the
    // match is left selected. An empty list throws at once.
    for (int i = 1; i <= count(); ++i) {
        select(i);
        if (name().rfind(prefix, 0) == 0) return;
    }
    throw std::runtime_error("no codec or profile named " + prefix);
}

long convert(const Job& job, const std::string& source, const std::string& outputPath) {
    const auto inFile = video::NewVideoFile();
    VideoFile& in = *inFile;
    in.Open(source);
    const auto outFile = video::NewVideoFile();
    VideoFile& out = *outFile;
    const int w = in.Width(), h = in.Height();
    switch (job.outputType) {
        case video::OutputAvi: {
            selectByName(
                job.codecPrefix, [&] { return out.AVICodecCount(); },
                [&](int i) { out.SetAVICodecIndex(i); }, [&] { return out.VideoCodecName(); });
            // The callback stands in for the codec's settings dialog, which the ConfigureAVICodec
            // call below follows. A bit rate is used only when positive, and quality changes only
            // when positive. For the Motion JPEG job (0 kbit/s, quality 75) this turns the bit
            // rate off and sets quality to 75.
            VideoFile::SetCodecSettingsDialog([&](video::CodecSettings& s) {
                s.useBitRate = job.bitRateKbps > 0;
                if (job.bitRateKbps > 0) s.bitRateKbps = job.bitRateKbps;
                if (job.quality > 0) s.quality = job.quality;
                return true;
            });
            out.ConfigureAVICodec();
            if (job.audio == "mp3") {
                out.SetAudioMP3(128, in.SampleRate(), in.Channels());
            } else {
                out.SetAudioPCM(in.SampleRate(), in.Channels());
            }
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetAVIVideo(w, h, in.FrameRate());
            break;
        }
        // MPEG selects no codec by name; version and bit rate come from the job, for example 2 and
        // 2376 for the MPEG-2 row.
        case video::OutputMpeg:
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            out.SetMPEGVideo(job.mpegVersion, job.bitRateKbps, w, h, in.FrameRate());
            break;
        // The Windows Media and RealMedia prefixes stop at the bit-rate figure, such as "(768", so
        // they match the profile or codec of that rate.
        case video::OutputWmv:
            selectByName(
                job.codecPrefix, [&] { return out.WMVProfileCount(); },
                [&](int i) { out.SetWMVProfileIndex(i); }, [&] { return out.WMVProfileName(); });
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
        case video::OutputRealMedia:
            selectByName(
                job.codecPrefix, [&] { return out.RMCodecCount(); },
                [&](int i) { out.SetRMCodecIndex(i); }, [&] { return out.RMCodecName(); });
            out.SetAudioFormat(in.SampleRate(), in.Channels());
            out.SetVideoFormat(w, h, in.FrameRate());
            break;
    }
    out.Create(outputPath, job.outputType);
    const bool wmv = job.outputType == video::OutputWmv;
    long frames = 0;
    convert::CopyHooks hooks;
    // The hook records the source's frame each time the loop calls it. The maximum taken after the
    // copy also counts a copy in which the hook never ran.
    hooks.doEvents = [&] { frames = in.CurrentFrame(); };
    // The longer of the two streams sets the stop time, so neither stream is cut short.
    const double stopTime = std::max(in.VideoLength(), in.AudioLength());
    convert::copyStreams(in, out, {stopTime, wmv, true, true}, hooks);
    frames = std::max<long>(frames, in.CurrentFrame());
    out.Close();
    in.Close();
    return frames;
}

// The same save operation of the component that the extraction window's writer calls.
video::ImageSaver::Save saveFor(const std::string& extension) {
    if (extension == "jpeg") return &video::ImageFile::SaveJPEG;
    if (extension == "png") return &video::ImageFile::SavePNG;
    if (extension == "bmp") return &video::ImageFile::SaveBMP;
    throw std::runtime_error("no image format " + extension);
}

long extract(const std::string& extension, const std::string& source, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const auto inFile = video::NewVideoFile();
    VideoFile& in = *inFile;
    in.Open(source);
    video::VideoTransform transform;
    // Saved behind the loop, as the extraction window's continuous extraction saves them.
    video::ImageSaver images;
    const video::ImageSaver::Save save = saveFor(extension);
    long frames = 0;
    for (;;) {
        // An empty frame ends the source.
        const video::Bytes frame = in.ReadVideoFrame();
        if (frame.empty()) break;
        ++frames;
        transform.SetFrame(frame);
        // Files are named by the component's current frame after the read, not by the running
        // count.
        images.Start(save, transform.GetImage(),
                     folder + "/Frame" + std::to_string(in.CurrentFrame()) + "." + extension);
    }
    // The count returned is the number of frames read, whatever the saver did with them.
    images.Finish();
    return frames;
}

}  // namespace

const std::vector<Job>& allJobs() {
    // Fields run in Job's order: name, output name, extraction, output type, codec prefix, audio,
    // bit rate, quality, MPEG version, ffmpeg options, image extension. The table is built once on
    // the first call, so the pointers findJob returns into it stay valid from then on. Extraction
    // rows leave the output type at 0.
    static const std::vector<Job> jobs = {
        {"AVI, MPEG-4 Part 2 1200 kbit/s + PCM", "mpeg4.avi", false, video::OutputAvi,
         "MPEG-4 Part 2", "pcm", 1200, 0, 0, "-c:v mpeg4 -b:v 1200k -c:a pcm_s16le -f avi", ""},
        {"AVI, H.264 1000 kbit/s + MP3 128", "h264.avi", false, video::OutputAvi, "H.264", "mp3",
         1000, 0, 0, "-c:v libx264 -b:v 1000k -c:a libmp3lame -b:a 128k -f avi", ""},
        {"AVI, Motion JPEG quality 75 + PCM", "mjpeg.avi", false, video::OutputAvi, "Motion JPEG",
         "pcm", 0, 75, 0, "-c:v mjpeg -q:v 9 -c:a pcm_s16le -f avi", ""},
        {"MPEG-1 1150 kbit/s + MP2", "mpeg1.mpg", false, video::OutputMpeg, "", "", 1150, 0, 1,
         "-c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 192k -f mpeg", ""},
        {"MPEG-2 2376 kbit/s + MP2", "mpeg2.mpg", false, video::OutputMpeg, "", "", 2376, 0, 2,
         "-c:v mpeg2video -b:v 2376k -c:a mp2 -b:a 192k -f vob", ""},
        {"WMV 8, 768 kbit/s profile", "wmv8.wmv", false, video::OutputWmv,
         "Windows Media Video 8 for Local Area Network (768", "", 0, 0, 0,
         "-c:v wmv2 -b:v 640k -c:a wmav2 -b:a 128k -ar 44100 -f asf", ""},
        {"RealMedia, RealVideo 2.0 512 kbit/s", "rv20.rm", false, video::OutputRealMedia,
         "RealVideo 2.0 for Broadband (512", "", 0, 0, 0,
         "-c:v rv20 -b:v 416k -c:a ac3 -b:a 96k -f rm", ""},
        // The component's JPEG writer saves at 3 on the encoder's scale (2 best .. 31 worst).
        {"Frames to JPEG", "frames_jpeg", true, 0, "", "", 0, 0, 0, "-q:v 3", "jpeg"},
        {"Frames to PNG", "frames_png", true, 0, "", "", 0, 0, 0, "", "png"},
        {"Frames to BMP", "frames_bmp", true, 0, "", "", 0, 0, 0, "", "bmp"},
    };
    return jobs;
}

long runJob(const Job& job, const std::string& source, const std::string& outputPath) {
    return job.extraction ? extract(job.imageExtension, source, outputPath)
                          : convert(job, source, outputPath);
}

const Job* findJob(const std::string& name) {
    for (const Job& job : allJobs()) {
        if (job.name == name) return &job;
    }
    return nullptr;
}

std::vector<std::string> ffmpegArguments(const Job& job, const std::string& source,
                                         const std::string& outputPath) {
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel",
                                     "error",  "-y",       "-i",           source};
    // The options hold no spaces of their own, so splitting at spaces is enough.
    std::size_t at = 0;
    while (at < job.ffmpegArguments.size()) {
        // A space not found gives npos, capped at the size so that the last piece is taken. Pieces
        // left empty by doubled spaces are skipped, and empty options add nothing. Example: "-q:v
        // 3" gives "-q:v" and "3".
        const std::size_t end =
            std::min(job.ffmpegArguments.find(' ', at), job.ffmpegArguments.size());
        if (end > at) args.push_back(job.ffmpegArguments.substr(at, end - at));
        at = end + 1;
    }
    // An extraction gives ffmpeg a numbered pattern such as "<folder>/Frame%d.png", so ffmpeg
    // numbers the files itself.
    args.push_back(job.extraction ? outputPath + "/Frame%d." + job.imageExtension : outputPath);
    return args;
}

std::string ffmpegCommand(const Job& job, const std::string& source,
                          const std::string& outputPath) {
    // Every argument is quoted, argv[0] included. A conversion starts from an empty command, so no
    // space leads it.
    std::string command = job.extraction ? "mkdir -p " + quote(outputPath) + " &&" : "";
    for (const std::string& arg : ffmpegArguments(job, source, outputPath)) {
        command += (command.empty() ? "" : " ") + quote(arg);
    }
    return command;
}

}  // namespace fw::bench
