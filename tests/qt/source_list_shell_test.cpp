// The source list on the Qt shell: files dropped from a desktop file manager as Qt hands them
// over (a URL list), the real open dialog, and entries measured in the list's own font.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "qt/main_window_view.h"
#include "qt/qt_platform.h"
#include "tests/support/scripted_video_file.h"

namespace {

using Strings = std::vector<std::string>;

// Expected paths are written with native separators, the form in which the drop test expects the
// list to hold and show them.
std::string native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

class SourceListOnQt : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        ASSERT_TRUE(videos.isValid());
        // Points the native user-scope settings at a temporary folder, so the InPath stored by one
        // test cannot reach another test or the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        program = std::make_unique<fw::app::Program>(
            platform, [] { return std::make_unique<fw::test::ScriptedVideoFile>(); });
        // The view is made by hand and registered with the platform before Form_Load runs.
        mainView = std::make_unique<fw::qt::MainWindowView>(program->frmMain());
        platform.addWindow(*mainView);
        program->frmMain().Form_Load();
        program->frmMain().setVisible(true);
        list = qobject_cast<QListWidget*>(mainView->widgetFor("lstFiles"));
        ASSERT_NE(list, nullptr);
    }
    // The platform releases the windows it still holds and forgets the view before the view itself
    // is destroyed.
    void TearDown() override {
        platform.releaseWindows();
        platform.removeWindow(*mainView);
        mainView.reset();
    }
    // Makes an empty file in the videos folder and returns its full path; the name may include a
    // subfolder, which must already exist.
    QString file(const QString& name) {
        QFile made(videos.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return made.fileName();
    }
    QString folder(const QString& name) {
        EXPECT_TRUE(QDir(videos.path()).mkpath(name));
        return videos.filePath(name);
    }
    // Drops the URLs on the list as a file manager does: enter, move, drop. True when the list
    // took the drop.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        // True only when both the enter and the drop events were accepted.
        return enter.isAccepted() && drop.isAccepted();
    }
    // Reads the rows as the widget shows them, so they can be compared with the model's items.
    Strings Shown() const {
        Strings rows;
        for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }

    QTemporaryDir settingsFolder;
    QTemporaryDir videos;
    fw::qt::QtPlatform platform;
    std::unique_ptr<fw::app::Program> program;
    std::unique_ptr<fw::qt::MainWindowView> mainView;
    QListWidget* list = nullptr;
};

TEST_F(SourceListOnQt, ADropOfFilesAndFoldersAddsTheLocalSourceFilesOnly) {
    const QString upper = file("Clip.AVI");
    const QString wmv = file("talk.Wmv");
    // Folders (one of them named like a video), a web URL, an smb URL and a text file are all
    // dropped; only the two local files with supported extensions, in any letter case, are
    // expected to remain, in drop order.
    const QList<QUrl> urls = {
        QUrl::fromLocalFile(folder("holiday")),
        QUrl::fromLocalFile(upper),
        QUrl(QStringLiteral("https://example.org/remote.avi")),
        QUrl::fromLocalFile(file("notes.txt")),
        QUrl::fromLocalFile(folder("camera.mpg")),
        QUrl::fromLocalFile(wmv),
        QUrl(QStringLiteral("smb://server/share/film.mpg")),
    };
    EXPECT_TRUE(Drop(urls));
    const Strings expected{native(upper), native(wmv)};
    EXPECT_EQ(program->frmMain().lstFiles.items(), expected);
    EXPECT_EQ(Shown(), expected);
}

// Only non-local URLs: the drop must be refused, and neither the model nor the widget may gain a
// row.
TEST_F(SourceListOnQt, ADropWithoutLocalFilesIsNotTaken) {
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/a.avi")),
                       QUrl(QStringLiteral("ftp://example.org/b.mpg"))}));
    EXPECT_EQ(program->frmMain().lstFiles.itemCount(), 0);
    EXPECT_EQ(list->count(), 0);
}

TEST_F(SourceListOnQt, TheOpenDialogIsTitledFilteredAndOpensWhereFilesWereChosenLast) {
    const QString first = folder("first");
    file("first/a.avi");
    file("first/b.mpg");
    // The last input folder is stored under VideoSettings/InPath and synced, so the dialog opened
    // by mnuAdd should start in it.
    QSettings stored("KVL Framewright", "KVL Framewright");
    stored.setValue("VideoSettings/InPath", QDir::toNativeSeparators(first));
    stored.sync();

    QString title;
    QString directory;
    QStringList filters;
    // The dialog is modal, so the click below blocks inside its loop; this timer fires inside that
    // loop, records the dialog's title, folder and filters, types two quoted names and accepts.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"a.avi\" \"b.mpg\""));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    program->frmMain().mnuAdd.click();

    EXPECT_EQ(title, "Open Input AVI File");
    EXPECT_EQ(directory, QDir(first).absolutePath());
    // Each filter string holds its label, which already names its patterns, followed by the
    // pattern list in parentheses.
    EXPECT_EQ(filters, (QStringList{
                           "All Supported files (*.avi;*.mpg;*.mpeg;*.wmv;*.asf) (*.avi *.mpg "
                           "*.mpeg *.wmv *.asf)",
                           "AVI Files (*.avi) (*.avi)",
                           "Mpeg files (*.mpg, *.mpeg) (*.mpg *.mpeg)",
                           "Windows Media files (*.wmv,*.asf) (*.wmv *.asf)",
                       }));
    EXPECT_EQ(Shown(), (Strings{native(first + "/a.avi"), native(first + "/b.mpg")}));
}

TEST_F(SourceListOnQt, EntriesAreMeasuredInTheFontTheListIsShownWith) {
    auto& m = program->frmMain();
    const std::string path = "/videos/a rather long folder name/and a long clip name.avi";
    QFont big = list->font();
    // Tripling the list font makes a width measured in the widget's font clearly differ from one
    // measured with the model's font fields.
    big.setPointSize(big.pointSize() * 3);
    list->setFont(big);
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m.AddItemWithExtent(m.lstFiles, path);
    // The expected extent is the path's advance in the enlarged font plus the style's scroll bar
    // width.
    const int expected =
        QFontMetrics(big).horizontalAdvance(QString::fromStdString(path)) + scrollBar;
    EXPECT_EQ(m.lstFiles.horizontalExtent(), expected);
    // Not what the model's own font fields would give.
    EXPECT_NE(
        m.lstFiles.horizontalExtent(),
        platform.textWidth(path, m.lstFiles.fontName, m.lstFiles.fontSize, false) + scrollBar);
    EXPECT_EQ(Shown(), Strings{path});
}

}  // namespace
