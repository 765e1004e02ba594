// The three format tests on files that do not start the way their family usually does: MPEG
// streams cut in the middle or with junk in front must still be MPEG, and AVI or ASF files whose
// MPEG video puts MPEG headers early in the file must stay AVI or ASF only.

#include <gtest/gtest.h>

#include "ffmpeg_video_file.h"
#include "tests/video/clips.h"

namespace fw::video {
namespace {

using test::ProbeFile;

TEST(FormatProbe, EachFileBelongsToOneFamilyWhereverItsHeadersLie) {
    struct Row {
        const char* name;
        ProbeFile file;
        bool avi;
        bool mpeg;
        bool asf;
        bool checkSupported;  // whether IsSupportedFile must accept it (FFmpeg reads it)
    };
    const Row rows[] = {
        {"mpeg1 cut mid-pack", ProbeFile::Mpeg1CutMidPack, false, true, false, true},
        {"mpeg2 cut mid-pack", ProbeFile::Mpeg2CutMidPack, false, true, false, true},
        {"mpeg1 after text", ProbeFile::Mpeg1AfterJunk, false, true, false, true},
        {"mpeg2 after zeros", ProbeFile::Mpeg2AfterZeros, false, true, false, true},
        {"mpeg1 past 64 KiB", ProbeFile::Mpeg1PastScanWindow, false, true, false, true},
        {"avi with mpeg1 video", ProbeFile::AviMpeg1, true, false, false, true},
        {"asf with mpeg1 video", ProbeFile::AsfMpeg1, false, false, true, true},
        {"headless mpeg4 avi", ProbeFile::AviMpeg4Headless, false, false, false, false},
    };
    FfmpegVideoFile file;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = test::probeFilePath(row.file);
        EXPECT_EQ(file.TestFormat1(path), row.avi);
        EXPECT_EQ(file.TestFormat2(path), row.mpeg);
        EXPECT_EQ(file.TestFormat3(path), row.asf);
        if (row.checkSupported) {
            EXPECT_TRUE(file.IsSupportedFile(path));
        }
    }
}

// The clips of the table keep their answers; the MPEG-4 video of the AVI clips has start codes
// that look like an MPEG sequence header's within the first 64 KiB.
TEST(FormatProbe, TheClipTableKeepsItsFamilies) {
    using test::Clip;
    struct Row {
        Clip clip;
        bool avi, mpeg, asf;
    };
    const Row rows[] = {
        {Clip::AviMpeg4Mp3, true, false, false},  {Clip::AviMpeg4Pcm, true, false, false},
        {Clip::Mpeg1, false, true, false},        {Clip::Mpeg2, false, true, false},
        {Clip::Wmv, false, false, true},          {Clip::AudioOnly, false, true, false},
        {Clip::TruncatedAvi, true, false, false},
    };
    FfmpegVideoFile file;
    for (const Row& row : rows) {
        SCOPED_TRACE(test::clipInfo(row.clip).name);
        const std::string path = test::clipPath(row.clip);
        EXPECT_EQ(file.TestFormat1(path), row.avi);
        EXPECT_EQ(file.TestFormat2(path), row.mpeg);
        EXPECT_EQ(file.TestFormat3(path), row.asf);
    }
}

}  // namespace
}  // namespace fw::video
