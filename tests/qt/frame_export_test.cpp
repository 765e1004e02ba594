// The extraction window over the component's real files: frames saved by continuous extraction
// match a straight decode of the source frame for frame, and the current frame saved in every
// format is read back by the ffmpeg tool.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "extract/component_frame_tools.h"
#include "extract/image_formats.h"
#include "tests/support/scripted_platform.h"
#include "video/video_component.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder()
        : path(fs::temp_directory_path() /
               ("fw-export-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Standard output of a shell command.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// The picture of an image or video file as RGB24 frames, decoded by the ffmpeg tool.
// `frames` limits how many are decoded (0: all).
std::string Rgb(const fs::path& file, int frames = 0) {
    const std::string limit = frames > 0 ? " -frames:v " + std::to_string(frames) : "";
    return Output("ffmpeg -nostdin -loglevel error -i " + Quote(file) + limit +
                  " -f rawvideo -pix_fmt rgb24 -");
}

double MeanDifference(const std::string& a, std::size_t offset, const std::string& b) {
    if (b.empty() || offset + b.size() > a.size()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        sum += std::abs(int(static_cast<unsigned char>(a[offset + i])) -
                        int(static_cast<unsigned char>(b[i])));
    }
    return sum / double(b.size());
}

class FrameExport : public ::testing::Test {
  protected:
    void SetUp() override {
        clip = folder.path / "clip.avi";
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
            "testsrc2=size=160x96:rate=25:duration=0.4 -c:v mpeg4 -q:v 2 " +
            Quote(clip);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        program = std::make_unique<fw::app::Program>(
            platform, [] { return fw::video::NewVideoFile(); }, fw::extract::ComponentFrameTools());
        frames = folder.path / "clip.avi_";
        fs::create_directories(frames);
        auto& window = program->frmDecompile();
        window.plannedFolder = frames.string();
        window.bDonotClose = false;
        window.StartDecompile(clip.string(), 1, 1);
        window.bDonotClose = true;
        ASSERT_TRUE(window.bFileOpen);
    }
    void TearDown() override {
        program->frmDecompileModel().unload(fw::ui::UnloadMode::ProgramEnding);
    }

    Folder folder;
    fs::path clip;
    fs::path frames;
    fw::test::ScriptedPlatform platform;
    std::unique_ptr<fw::app::Program> program;
};

TEST_F(FrameExport, ContinuousExtractionMatchesAStraightDecodeFrameForFrame) {
    auto& window = program->frmDecompileModel();
    window.cmbFormat.setListIndex(2);  // PNG: lossless, so the pixels can be compared
    window.cmdExtractFrame_Click();    // the frame shown at the start
    window.cmdContExtraction_Click();
    EXPECT_TRUE(platform.messages.empty());

    const std::string decoded = Rgb(clip);
    const std::size_t frameBytes = 160 * 96 * 3;
    const std::size_t count = decoded.size() / frameBytes;
    ASSERT_EQ(count, 10u);
    for (std::size_t k = 1; k <= count; ++k) {
        const fs::path file = frames / ("Frame" + std::to_string(k) + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        // The colour conversion may round differently from the tool's: a level at most.
        EXPECT_LT(MeanDifference(decoded, (k - 1) * frameBytes, Rgb(file, 1)), 1.0) << file;
    }
    EXPECT_FALSE(fs::exists(frames / ("Frame" + std::to_string(count + 1) + ".png")));
}

TEST_F(FrameExport, TheCurrentFrameInEveryFormatIsReadBackByAnotherReader) {
    auto& window = program->frmDecompileModel();
    for (int index = 0; index < fw::extract::kImageFormatCount; ++index) {
        window.cmbFormat.setListIndex(index);
        window.cmdExtractFrame_Click();
    }
    EXPECT_TRUE(platform.messages.empty());
    const std::string first = Rgb(clip).substr(0, 160 * 96 * 3);
    for (const auto& entry : fw::extract::kImageFormats) {
        const fs::path file = frames / (std::string("Frame1") + entry.extension);
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string extension = entry.extension;
        // The metafiles are read back by the component's own tests.
        if (extension == ".emf" || extension == ".wmf") continue;
        const std::string read = Rgb(file, 1);
        ASSERT_EQ(read.size(), first.size()) << file;
        // GIF's palette and JPEG's and JPEG 2000's compression stay near the picture.
        const double limit = extension == ".gif"    ? 12
                             : extension == ".jpeg" ? 6
                             : extension == ".j2k"  ? 6
                                                    : 1.0;
        EXPECT_LT(MeanDifference(first, 0, read), limit) << file;
    }
}

TEST_F(FrameExport, ASaveIntoAMissingFolderIsToldOnceAndStopsTheExtraction) {
    fs::remove_all(frames);
    auto& window = program->frmDecompileModel();
    window.cmdContExtraction_Click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("Frame2.jpeg"), std::string::npos)
        << platform.messages[0].text;
    EXPECT_FALSE(window.bExtracting);
    EXPECT_TRUE(window.cmdNextFrame.enabled());
}

}  // namespace
