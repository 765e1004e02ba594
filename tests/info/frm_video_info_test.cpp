/*
 * Tests the file-information dialog against the scripted platform and video file. The fixture's
 * hooks supply the selected source and the decimal separator and record the video file the dialog
 * creates. Tests change `selected` and `separator` between Show calls and see the effect, so both
 * hooks are read at each showing. Show opens the dialog modally, and modalActions let a test act
 * while it is up.
 */
#include "info/frm_video_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/scripted_platform.h"
#include "tests/support/scripted_video_file.h"

namespace fw::test {
namespace {

using info::FrmVideoInfo;

class VideoInfoTest : public ::testing::Test {
  protected:
    VideoInfoTest() {
        FrmVideoInfo::Hooks hooks;
        // Keeps a pointer to the file the dialog takes, for scripting facts and reading its calls.
        hooks.makeVideoFile = [this] {
            auto made = std::make_unique<ScriptedVideoFile>();
            file = made.get();
            return made;
        };
        hooks.firstSelectedSource = [this] { return selected; };
        hooks.decimalSeparator = [this] { return separator; };
        dialog = std::make_unique<FrmVideoInfo>(platform, std::move(hooks));
    }
    void Show() { platform.showModal(*dialog, nullptr); }
    std::string Field(const char* name) { return dialog->control(name).text(); }

    ScriptedPlatform platform;
    ScriptedVideoFile* file = nullptr;
    std::string selected = "/v/clip.avi";
    char separator = '.';
    std::unique_ptr<FrmVideoInfo> dialog;
};

TEST_F(VideoInfoTest, FillsEveryFieldOfASourceWithBothStreams) {
    dialog->load();
    // The facts are filled by position. The expectations below show where each number lands, such
    // as 800 as the video rate and 85 as the format tag.
    file->facts = {true,     true,  2000, 1950, 50,    320,   240, 29.97,
                   "MPEG-4", "MP3", 800,  128,  44100, 86000, 2,   85};
    // The separator hook turns 29.97 into "29,97".
    separator = ',';
    Show();
    EXPECT_EQ(Field("txtHasVideo"), "True");
    EXPECT_EQ(Field("txtHasAudio"), "True");
    EXPECT_EQ(Field("txtType"), "");
    EXPECT_EQ(Field("txtVideoDuration"), "2000");
    EXPECT_EQ(Field("txtWidth"), "320");
    EXPECT_EQ(Field("txtHeight"), "240");
    EXPECT_EQ(Field("txtCount"), "50");
    EXPECT_EQ(Field("txtVideoFormatString"), "MPEG-4");
    EXPECT_EQ(Field("txtRate"), "800");
    EXPECT_EQ(Field("txtFrameRate"), "29,97");
    EXPECT_EQ(Field("txtAudioDuration"), "1950");
    EXPECT_EQ(Field("txtFrequency"), "44100");
    EXPECT_EQ(Field("txtSamplesCount"), "86000");
    EXPECT_EQ(Field("txtFormatString"), "MP3");
    EXPECT_EQ(Field("txtFormatTag"), "85");
    EXPECT_EQ(Field("txtChannels"), "2");
    EXPECT_EQ(Field("txtBitRate"), "128");
    // The file is opened from the selected path and closed once the fields are filled.
    EXPECT_EQ(file->calls.back(), "Close");
    EXPECT_EQ(file->openedPath, "/v/clip.avi");
    for (ui::Control* box : dialog->fields) EXPECT_TRUE(box->readOnly()) << box->name();
}

TEST_F(VideoInfoTest, FrameRateIsTheShortestTextWithTheUsersSeparator) {
    EXPECT_EQ(FrmVideoInfo::FrameRateText(25, '.'), "25");
    EXPECT_EQ(FrmVideoInfo::FrameRateText(29.97, ','), "29,97");
    // 30000/1001 is 29.970029970029…, and the expected text is rounded to 29.97002997003.
    EXPECT_EQ(FrmVideoInfo::FrameRateText(30000.0 / 1001, '.'), "29.97002997003");
    EXPECT_EQ(FrmVideoInfo::FrameRateText(0.5, '.'), "0.5");
}

TEST_F(VideoInfoTest, EachShowingEmptiesAndRefillsForTheSelectionThen) {
    dialog->load();
    file->facts.hasAudio = false;
    Show();
    EXPECT_EQ(Field("txtHasVideo"), "True");
    EXPECT_EQ(Field("txtHasAudio"), "False");
    EXPECT_EQ(Field("txtFrequency"), "");

    file->facts.hasVideo = false;
    file->facts.hasAudio = true;
    // Fields the new file lacks are emptied, not left from the previous showing.
    Show();  // an audio-only file after a video file
    EXPECT_EQ(Field("txtHasVideo"), "False");
    EXPECT_EQ(Field("txtWidth"), "");
    EXPECT_EQ(Field("txtFrequency"), "44100");

    selected = "";  // nothing selected: empty fields, no message
    Show();
    for (ui::Control* box : dialog->fields) EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_EQ(dialog->lblErr.text(), "");
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(VideoInfoTest, AFileThatCannotBeReadLeavesEmptyFieldsAndItsMessageUntilClosed) {
    dialog->load();
    file->failures.emplace("Open", video::VideoError(video::kErrorCannotOpen, "bad"));
    // While the dialog is modal, the error label holds the message. Clicking Close ends the modal
    // wait, after which the label is empty again.
    platform.modalActions["frmVideoInfo"] = [this](ui::Form&) {
        EXPECT_EQ(dialog->lblErr.text(), "Not Supported format or Not a Video file");
        dialog->cmdClose.click();
    };
    Show();
    for (ui::Control* box : dialog->fields) EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_EQ(dialog->lblErr.text(), "");
    platform.modalActions.clear();
    file->failures.clear();
    Show();
    EXPECT_EQ(dialog->lblErr.text(), "");
    EXPECT_EQ(Field("txtHasVideo"), "True");
}

TEST_F(VideoInfoTest, ClosingHidesAndTheProgramsEndReleasesTheFile) {
    Show();
    // The close box is refused and VideoInfo stays, and a program end releases it.
    EXPECT_FALSE(dialog->unload(ui::UnloadMode::CloseBox));
    EXPECT_TRUE(dialog->loaded());
    ASSERT_NE(dialog->VideoInfo, nullptr);
    EXPECT_TRUE(dialog->unload(ui::UnloadMode::ProgramEnding));
    EXPECT_EQ(dialog->VideoInfo, nullptr);
}

TEST_F(VideoInfoTest, ParsingLetsEventsRunAndAProgramEndDuringItStopsTheFilling) {
    dialog->load();
    file->openProgress = {10, 50, 90};
    const int before = platform.doEventsCount;
    // The dialog yields on the parse's three progress steps, and a program end at the second yield
    // leaves the fields unfilled.
    platform.doEventsActions[before + 2] = [this] { platform.endProgram(); };
    Show();
    EXPECT_GE(platform.doEventsCount, before + 2);
    EXPECT_EQ(Field("txtHasVideo"), "");
}

}  // namespace
}  // namespace fw::test
