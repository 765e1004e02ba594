#pragma once

#include <string>
#include <vector>

namespace fw::bench {

// One piece of work the bench times: our side runs through the video component, the other is the
// ffmpeg command line doing the same job (same codecs, size and bit rates).
struct Job {
    std::string name;
    std::string outputName;   // file (or folder, for frames) written under the output folder
    bool extraction = false;  // frames of the whole source into a folder, Frame<n>.<extension>
    int outputType = 0;       // conversions: 1 AVI, 2 MPEG, 3 WMV, 4 RealMedia
    std::string codecPrefix;  // AVI codec, Windows Media profile or RealMedia codec, by name
    std::string audio;        // AVI audio: "pcm" or "mp3"
    int bitRateKbps = 0;      // AVI: chosen through the codec's settings; MPEG: the set-up's
    int quality = 0;          // AVI: chosen through the codec's settings when no bit rate
    int mpegVersion = 0;
    std::string ffmpegArguments;  // output options of the equivalent command
    std::string imageExtension;   // extraction: "jpeg", "png" or "bmp"
};

const std::vector<Job>& allJobs();

// The job of that exact name, or null.
const Job* findJob(const std::string& name);

// Runs the job on `source`, writing into `outputPath`; returns the frames handled.
long runJob(const Job& job, const std::string& source, const std::string& outputPath);

// The ffmpeg tool's arguments for the same job, argv[0] included. For an extraction the folder
// must exist before it runs.
std::vector<std::string> ffmpegArguments(const Job& job, const std::string& source,
                                         const std::string& outputPath);

// The same as a shell command line, which also makes an extraction's folder.
std::string ffmpegCommand(const Job& job, const std::string& source, const std::string& outputPath);

}  // namespace fw::bench
