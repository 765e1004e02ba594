/*
 * Tests the Qt platform layer: file-filter conversion, the QSettings-backed store, program-folder
 * and drive-type lookup, text measurement, message boxes and modal showing of forms. showModal and
 * messageBox block in event loops of their own. The tests therefore drive them from QTimer single
 * shots posted before the blocking call, which fire inside those loops. The nesting test checks
 * that an inner modal form returns before the outer one. The last test runs the application's exec
 * loop and checks the effects of endProgram called from deep inside nested loops. Every loop
 * unwinds in order and onEnd fires once. Later showModal and messageBox calls show nothing, and
 * the message box returns its default answer.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "qt/file_filter.h"
#include "qt/form_window.h"
#include "qt/qt_platform.h"
#include "ui/form.h"

using fw::qt::QtPlatform;
using fw::ui::MsgButtons;
using fw::ui::MsgIcon;
using fw::ui::MsgResult;

TEST(QtFileFilter, PairsBecomeQtFiltersWithSpaceSeparatedPatterns) {
    // Each case pairs description|patterns input with the expected Qt string. Semicolons in a
    // pattern list become spaces, the list is appended in parentheses to its description, and
    // pairs are joined with ";;". "Pictures|*.bmp" gives "Pictures (*.bmp)", empty input gives
    // empty output, and a description with no patterns gets "(*)".
    const std::pair<const char*, const char*> cases[] = {
        {"All Supported files (*.avi;*.mpg;*.mpeg;*.wmv;*.asf)|*.avi;*.mpg;*.mpeg;*.wmv;*.asf|"
         "AVI Files (*.avi)|*.avi|Mpeg files (*.mpg, *.mpeg)|*.mpg;*.mpeg|"
         "Windows Media files (*.wmv,*.asf)|*.wmv;*.asf",
         "All Supported files (*.avi;*.mpg;*.mpeg;*.wmv;*.asf) (*.avi *.mpg *.mpeg *.wmv *.asf);;"
         "AVI Files (*.avi) (*.avi);;Mpeg files (*.mpg, *.mpeg) (*.mpg *.mpeg);;"
         "Windows Media files (*.wmv,*.asf) (*.wmv *.asf)"},
        {"Pictures|*.bmp", "Pictures (*.bmp)"},
        {"", ""},
        {"Everything", "Everything (*)"},
    };
    // The input is streamed so a failing case names itself.
    for (const auto& [models, qt] : cases) EXPECT_EQ(fw::qt::toQtFileFilter(models), qt) << models;
}

TEST(QtSettingsStore, KeepsValuesPerApplicationAndSectionWithDefaults) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Points the user-scope native store at a temporary folder before the platform exists, so the
    // test never reads or writes the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    QtPlatform platform;
    auto& store = platform.settings();
    // Nothing stored yet, so the given default "0" comes back.
    EXPECT_EQ(store.read("KVL Framewright", "VideoSettings", "Start Pos", "0"), "0");
    store.write("KVL Framewright", "VideoSettings", "Start Pos", "25");
    store.write("KVL Framewright", "VideoSettings", "OutPath", "/home/u/Converted Video");
    // The same key in another section is stored apart; VideoSettings/Start Pos still reads "25".
    store.write("KVL Framewright", "Other", "Start Pos", "99");
    EXPECT_EQ(store.read("KVL Framewright", "VideoSettings", "Start Pos", "0"), "25");
    EXPECT_EQ(store.read("KVL Framewright", "VideoSettings", "OutPath", ""),
              "/home/u/Converted Video");
    // A different application name sees none of these values and gets its default "7".
    EXPECT_EQ(store.read("Another App", "VideoSettings", "Start Pos", "7"), "7");
    // On disk at once, a group per section, under the application's own name.
    QSettings file("KVL Framewright", "KVL Framewright");
    EXPECT_EQ(file.value("VideoSettings/Start Pos").toString(), "25");
    EXPECT_EQ(file.value("Other/Start Pos").toString(), "99");
    file.setValue("VideoSettings/Width", QStringList{"64", "48"});  // as a hand edit "64,48" reads
    file.sync();
    // A string-list value reads back as one string joined with commas.
    EXPECT_EQ(store.read("KVL Framewright", "VideoSettings", "Width", "0"), "64,48");
}

TEST(QtPlatformFolders, ProgramFolderIsWhereTheLanguageFilesAre) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    dir.mkpath("bin");
    dir.mkpath("share/framewright/Language");
    const std::string bin = (root.path() + "/bin").toStdString();
    const std::string data = (root.path() + "/share/framewright").toStdString();
    const std::string nowhere = (root.path() + "/none").toStdString();
    // bin has no Language folder, and the first candidate does not exist, so the second candidate,
    // which has one, is returned in native separators.
    EXPECT_EQ(fw::qt::findProgramFolder(bin, {nowhere, data}),
              QDir::toNativeSeparators(QString::fromStdString(data)).toStdString());
    dir.mkpath("bin/Language");
    // Once bin has its own Language folder it wins over the candidates, and the trailing slash of
    // the argument is dropped.
    EXPECT_EQ(fw::qt::findProgramFolder(bin + "/", {data}), bin);
    // With no Language folder anywhere, the given folder comes back as it was passed.
    EXPECT_EQ(fw::qt::findProgramFolder(nowhere, {nowhere}), nowhere);
}

TEST(QtPlatformFolders, DriveTypeOfTheVolumeHoldingAPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string existing = root.path().toStdString();
    EXPECT_EQ(fw::qt::driveTypeOf(existing), fw::ui::DriveFixed);
    // An output folder that is not made yet lies on its parent's volume.
    EXPECT_EQ(fw::qt::driveTypeOf(existing + "/Converted Video/deeper"), fw::ui::DriveFixed);
    // Empty and relative paths have no volume to look up and give DriveUnknown.
    EXPECT_EQ(fw::qt::driveTypeOf(""), fw::ui::DriveUnknown);
    EXPECT_EQ(fw::qt::driveTypeOf("relative/clip.avi"), fw::ui::DriveUnknown);
}

TEST(QtPlatform, MeasuresTextAndHasNoRegistryHere) {
    QtPlatform platform;
    const int plain = platform.textWidth("C:\\Video\\clip.avi", "Sans Serif", 8, false);
    EXPECT_GT(plain, 0);
    EXPECT_GT(platform.textWidth("C:\\Video\\clip.avi and more", "Sans Serif", 8, false), plain);
    // The last argument set to true must measure at least as wide as the same text with false.
    EXPECT_GE(platform.textWidth("C:\\Video\\clip.avi", "Sans Serif", 8, true), plain);
    EXPECT_GT(platform.verticalScrollBarWidth(), 0);
#ifndef Q_OS_WIN
    EXPECT_EQ(platform.machineValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
              std::nullopt);
#endif
    EXPECT_FALSE(platform.homeFolder().empty());
}

TEST(QtPlatform, MessageBoxShowsTitleTextIconAndDefaultAndReturnsTheAnswer) {
    QtPlatform platform;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultText;
    // A zero-delay shot runs once messageBox's modal loop is running; it reads the box it finds
    // and answers No.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::No)->click();
    });
    // The title holds an '&' and must come back unchanged.
    const auto answer = platform.messageBox("Convert the whole list?", "KVL Framewright&Decompiler",
                                            MsgButtons::YesNo, MsgIcon::Question, MsgResult::No);
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(title, "KVL Framewright&Decompiler");
    EXPECT_EQ(text, "Convert the whole list?");
    EXPECT_EQ(icon, QMessageBox::Question);
    // The default button follows the MsgResult::No passed as the last argument.
    EXPECT_TRUE(defaultText.contains("No"));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(platform.messageBox("File exists", "T", MsgButtons::Ok, MsgIcon::Exclamation,
                                  MsgResult::Ok),
              MsgResult::Ok);
    // MsgIcon::Exclamation is shown as QMessageBox::Warning.
    EXPECT_EQ(icon, QMessageBox::Warning);
}

namespace {

// The smallest form the tests need: one button, Command1, whose onClick each test sets.
class Dialog : public fw::ui::Form {
  public:
    Dialog() : Form("frmDialog", "Output Video Settings") {
        add("Command1", fw::ui::ControlKind::Button, "&Ok");
    }
};

}  // namespace

TEST(QtPlatform, ShowModalRunsUntilTheModelHidesTheFormAndNests) {
    QtPlatform platform;
    Dialog outer, inner;
    // `outer` has a window of its own; `inner` gets a generic one on first showing.
    fw::qt::GenericFormWindow outerWindow(outer);
    platform.addWindow(outerWindow);
    std::vector<std::string> seen;
    outer.control("Command1").onClick = [&] {
        seen.push_back("outer shown modal " + std::to_string(outerWindow.window()->isModal() &&
                                                             outerWindow.window()->isVisible()));
        // Blocks here in a nested loop until inner is hidden; hiding outer afterwards ends the
        // outer loop.
        platform.showModal(inner, &outer);
        seen.push_back("inner returned");
        platform.hide(outer);
    };
    inner.control("Command1").onClick = [&] {
        seen.push_back("inner shown " +
                       std::to_string(platform.windowFor(inner)->window()->isVisible()));
        platform.hide(inner);
    };
    QTimer::singleShot(0, [&] { outer.control("Command1").click(); });
    // Fires 20 ms later, inside the inner loop that outer's click started.
    QTimer::singleShot(20, [&] { inner.control("Command1").click(); });
    platform.showModal(outer, nullptr);
    // The order shows inner's loop returned before outer's ended.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"outer shown modal 1", "inner shown 1", "inner returned"}));
    EXPECT_FALSE(outer.visible());
    EXPECT_FALSE(outerWindow.window()->isVisible());
    EXPECT_FALSE(platform.windowFor(inner)->window()->isVisible());
    // Unregistered before outerWindow goes out of scope; releaseWindows then deletes the window
    // the platform made for inner.
    platform.removeWindow(outerWindow);
    platform.releaseWindows();  // the window made for `inner` goes before `inner` does
}

namespace {

// A dialog that counts its loads and showings, can fail its load, and hides itself once shown.
class CountingDialog : public Dialog {
  public:
    explicit CountingDialog(QtPlatform& platform) : platform_(platform) {}
    bool loads = true;
    int loadCount = 0;
    int activations = 0;
    bool Form_Load() override {
        ++loadCount;
        return loads;
    }
    void Form_Activate() override {
        ++activations;
        // Hiding is posted, not done here, so it runs inside the modal loop after activation.
        // Posting on scope_ drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, &scope_, [this] { platform_.hide(*this); });
    }

  private:
    QtPlatform& platform_;
    QObject scope_;
};

}  // namespace

TEST(QtPlatform, ShowModalLoadsOnceActivatesEveryShowingAndShowsNoFormThatCannotLoad) {
    QtPlatform platform;
    CountingDialog dialog(platform);
    platform.showModal(dialog, nullptr);
    platform.showModal(dialog, nullptr);
    // The second showModal of a loaded form does not load it again but activates it again.
    EXPECT_EQ(dialog.loadCount, 1);
    EXPECT_EQ(dialog.activations, 2);
    EXPECT_FALSE(platform.windowFor(dialog)->window()->isVisible());

    CountingDialog failing(platform);
    failing.loads = false;
    // Form_Load returns false, so the form is neither activated nor shown and nothing waits for it
    // to be hidden.
    platform.showModal(failing, nullptr);  // returns without a loop of its own
    EXPECT_EQ(failing.activations, 0);
    EXPECT_FALSE(failing.loaded());
    EXPECT_FALSE(failing.visible());
    platform.releaseWindows();
}

TEST(QtPlatform, EndProgramInsideNestedEventsLeavesEveryLoopAndReturns) {
    QObject scope;  // posted calls die with the test
    QtPlatform platform;
    Dialog dialog, after;
    int ends = 0;
    // Counts the calls of onEnd; exactly one is expected.
    platform.onEnd = [&] { ++ends; };
    std::vector<std::string> seen;

    // The main loop shows a dialog modally; a click in it starts a long job that lets events run;
    // a timer ends the program from inside the job's doEvents.
    QTimer::singleShot(0, &scope, [&] {
        platform.showModal(dialog, nullptr);
        seen.push_back("showModal returned");
    });
    dialog.control("Command1").onClick = [&] {
        QElapsedTimer clock;
        clock.start();
        while (!platform.ending() && clock.elapsed() < 10000) platform.doEvents();
        seen.push_back(platform.ending() ? "job saw the end" : "job ran out of time");
        // Nothing is shown and nothing is asked once the program has ended.
        platform.showModal(after, &dialog);
        EXPECT_EQ(platform.messageBox("Convert the whole list?", "T", MsgButtons::YesNo,
                                      MsgIcon::Question, MsgResult::No),
                  MsgResult::No);
    };
    QTimer::singleShot(20, &scope, [&] { dialog.control("Command1").click(); });
    QTimer::singleShot(60, &scope, [&] {
        // Two queued calls that the job's next doEvents delivers together: the second one is
        // still pending when the first ends the program.
        QMetaObject::invokeMethod(
            &scope,
            [&] {
                platform.endProgram();
                // endProgram returns to its caller first; this entry comes before the job's own.
                seen.push_back("endProgram returned");
            },
            Qt::QueuedConnection);
        // Queued behind the ending call; its entry must not appear in seen.
        QMetaObject::invokeMethod(
            &scope, [&] { seen.push_back("ran after the end"); }, Qt::QueuedConnection);
    });

    // exec returns 0 once the program ends, after the job and showModal have unwound in the order
    // checked next.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"endProgram returned", "job saw the end",
                                              "showModal returned"}));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(platform.ending());
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(platform.windowFor(dialog)->window()->isVisible());
    EXPECT_FALSE(after.loaded());
    // The platform made no window for after, since showModal did nothing once ending.
    EXPECT_EQ(platform.windowFor(after), nullptr);
    platform.releaseWindows();
}
