/*
 * Tests CodecSettingsDialog, which edits a CodecSettings value. The controls it builds depend on
 * what the codec offers, and settings() returns the edited copy. editCodecSettings runs the dialog
 * modally and writes back only on OK. The last test installs editCodecSettings as the VideoFile
 * dialog hook and checks that a real AVI codec shows the dialog and keeps the edit.
 */
#include "qt/codec_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "video/video_component.h"
#include "video/video_error.h"
#include "video/video_file.h"

using fw::qt::CodecSettingsDialog;
using fw::video::CodecSettings;

TEST(CodecSettingsDialog, OffersWhatTheCodecHasAndReturnsTheEdits) {
    // A codec offering quality, bit rate and key frames starts on the quality choice, with the
    // bit-rate box off until bit rate is picked.
    CodecSettings both{"MPEG-4", true, 60, true, 1800, false, true, 0};
    CodecSettingsDialog dialog(both);
    ASSERT_NE(dialog.qualityChoice(), nullptr);
    EXPECT_TRUE(dialog.qualityChoice()->isChecked());
    EXPECT_FALSE(dialog.bitRateBox()->isEnabled());
    dialog.bitRateChoice()->setChecked(true);
    EXPECT_TRUE(dialog.bitRateBox()->isEnabled());
    EXPECT_FALSE(dialog.qualitySlider()->isEnabled());
    dialog.bitRateBox()->setValue(2500);
    dialog.keyFrameBox()->setValue(12);
    const auto edited = dialog.settings();
    EXPECT_TRUE(edited.useBitRate);
    EXPECT_EQ(edited.bitRateKbps, 2500);
    EXPECT_EQ(edited.quality, 60);
    EXPECT_EQ(edited.keyFrameInterval, 12);
    EXPECT_EQ(edited.codecName, "MPEG-4");

    CodecSettings qualityOnly{"MJPEG", true, 150, false, 0, true, false, 0};
    CodecSettingsDialog only(qualityOnly);
    // With only quality offered, the choice buttons and the bit-rate and key-frame boxes are never
    // created, so their getters return null.
    EXPECT_EQ(only.qualityChoice(), nullptr);
    EXPECT_EQ(only.bitRateBox(), nullptr);
    EXPECT_EQ(only.keyFrameBox(), nullptr);
    EXPECT_EQ(only.qualitySlider()->value(), 100);  // kept inside 1..100
    EXPECT_FALSE(only.settings().useBitRate);       // quality is all it has
}

TEST(CodecSettingsDialog, CancelLeavesTheSettingsAndOkTakesTheEdits) {
    CodecSettings settings{"MPEG-4", true, 60, false, 0, false, true, 0};
    // run queues a zero-delay shot that fires inside the modal loop editCodecSettings starts. The
    // shot finds the dialog as the active modal widget, sets quality to 90 and closes it, and run
    // returns editCodecSettings' result.
    const auto run = [&](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<CodecSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->qualitySlider()->setValue(90);
            if (accept) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        return fw::qt::editCodecSettings(settings);
    };
    // Cancel returns false and leaves quality at 60; OK returns true and writes 90.
    EXPECT_FALSE(run(false));
    EXPECT_EQ(settings.quality, 60);
    EXPECT_TRUE(run(true));
    EXPECT_EQ(settings.quality, 90);
}

TEST(CodecSettingsDialog, IsWhatTheOutputFileShowsToConfigureItsCodec) {
    fw::video::VideoFile::SetCodecSettingsDialog(&fw::qt::editCodecSettings);
    const auto file = fw::video::NewVideoFile();
    fw::video::VideoFile& output = *file;
    int withSettings = 0;
    // Codec indices start at 1, and the loop stops at the first codec whose dialog shows a quality
    // slider twice.
    for (int index = 1; index <= output.AVICodecCount() && withSettings == 0; ++index) {
        output.SetAVICodecIndex(index);
        std::vector<int> shownQuality;
        const auto answer = [&](int quality) {
            QTimer::singleShot(0, [&, quality] {
                auto* dialog =
                    qobject_cast<CodecSettingsDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;  // the codec refused before any dialog
                if (dialog->qualitySlider() == nullptr) {
                    dialog->reject();
                    return;
                }
                shownQuality.push_back(dialog->qualitySlider()->value());
                dialog->qualitySlider()->setValue(quality);
                dialog->accept();
            });
        };
        // The first dialog sets quality to 33, and the second must open showing 33, which shows
        // the value was stored.
        try {
            answer(33);
            output.ConfigureAVICodec();
            answer(34);
            output.ConfigureAVICodec();
        } catch (const fw::video::VideoError&) {
            // processEvents lets the pending answer run now, while shownQuality still exists, so
            // it finds no dialog.
            QCoreApplication::processEvents();  // a codec without settings shows no dialog
            continue;
        }
        if (shownQuality.size() == 2) {
            ++withSettings;
            EXPECT_EQ(shownQuality[1], 33) << output.VideoCodecName();  // the edit was kept
        }
    }
    EXPECT_EQ(withSettings, 1) << "no AVI codec with a quality setting";
    // Clearing the hook leaves later tests without a dialog.
    fw::video::VideoFile::SetCodecSettingsDialog({});
}
