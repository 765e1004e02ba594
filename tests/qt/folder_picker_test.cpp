// The folder picker behind the output folder's "..." button, on the Qt shell: titled as asked,
// folders only, a folder may be typed, and cancelling gives "".

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt/qt_platform.h"

namespace {

// Runs `act` on the file dialog once it is open (inside its own loop).
void OnDialog(std::function<void(QFileDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

TEST(FolderPicker, FoldersOnlyTypedEntryAndCancel) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString chosen = root.filePath("Converted Video");
    ASSERT_TRUE(QDir().mkpath(chosen));
    fw::qt::QtPlatform platform;

    QString title;
    bool foldersOnly = false;
    OnDialog([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        foldersOnly = dialog.fileMode() == QFileDialog::Directory &&
                      dialog.testOption(QFileDialog::ShowDirsOnly);
        auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(typed, nullptr);
        typed->setText(chosen);
        QTest::keyClick(typed, Qt::Key_Return);
    });
    EXPECT_EQ(platform.selectFolder("Select a folder", nullptr),
              QDir::toNativeSeparators(chosen).toStdString());
    EXPECT_EQ(title, "Select a folder");
    EXPECT_TRUE(foldersOnly);

    OnDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(platform.selectFolder("Select a folder", nullptr), "");
}

}  // namespace
