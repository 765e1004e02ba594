/*
 * Checks the Qt view of the existing-output dialog against its FrmOverWrite model. The fixture
 * fills an invisible planned-output list with three paths and lists two of them in the dialog by
 * index. It then builds the view, shows the dialog and waits for its window to be exposed. Tests
 * drive the real list widget with keys and mouse clicks, then compare the widget, the model's
 * ListView1 items, the planned paths and the scripted platform's recorded messages. In-place
 * renames reach the planned paths on Command1; a refused name keeps the editor open, and Escape
 * ends an open edit before it cancels.
 */
#include "qt/overwrite_window_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "convert/frm_overwrite.h"
#include "tests/support/scripted_platform.h"

namespace {

using fw::convert::FrmOverWrite;

// The existing-output dialog shown on screen over a planned list of three outputs, two listed.
class OverwriteView : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three planned paths, but only indices 0 and 2 are listed below, so b.avi is never shown
        // and must come back unchanged after the write-back.
        for (const char* path : {"/o/a.avi", "/o/b.avi", "/o/c.avi"}) planned.addItem(path);
        // Clear takes the planned list, so it runs before AddOutput fills the dialog.
        dialog.Clear(planned);
        dialog.AddOutput("/o/a.avi", 0);
        dialog.AddOutput("/o/c.avi", 2);
        // Built after the model is filled, so the list widget starts with the two listed outputs.
        view = std::make_unique<fw::qt::OverwriteWindowView>(dialog);
        ASSERT_TRUE(dialog.show());
        list = qobject_cast<QListWidget*>(view->widgetFor("ListView1"));
        ASSERT_NE(list, nullptr);
        // Waits until the window is exposed, so item rectangles and synthetic input land on a
        // shown widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    }
    void TearDown() override { view.reset(); }
    // The open in-place editor, if any.
    QLineEdit* editor() { return list->viewport()->findChild<QLineEdit*>(); }
    // Point used as the mouse target for a row, taken from the item's visual rectangle.
    QPoint centreOf(int row) { return list->visualItemRect(list->item(row)).center(); }

    fw::test::ScriptedPlatform platform;
    fw::convert::OverwriteOutcome outcome;
    // Refers to platform and outcome, so those two members must stay declared above it, because
    // members initialise in declaration order.
    FrmOverWrite dialog{platform, outcome, FrmOverWrite::Hooks{}, '/'};
    fw::ui::Control planned{"ListOut", fw::ui::ControlKind::Invisible};
    std::unique_ptr<fw::qt::OverwriteWindowView> view;
    QListWidget* list = nullptr;
};

TEST_F(OverwriteView, PlacesEveryControl) {
    for (const auto& control : dialog.controls()) {
        // The Invisible planned list is the one control the view is expected not to show.
        const bool workList = control->kind() == fw::ui::ControlKind::Invisible;
        EXPECT_EQ(view->shows(*control), !workList) << control->name();
    }
    EXPECT_TRUE(view->unplaced().empty());
    EXPECT_EQ(view->window()->windowTitle(), "Confirm Overwriting?!");
    auto* prompt = qobject_cast<QLabel*>(view->widgetFor("Label1"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->wordWrap());
    EXPECT_EQ(prompt->text().toStdString(), FrmOverWrite::kFilePrompt);
    ASSERT_EQ(list->count(), 2);
    // The widget shows file names only: "/o/c.avi" appears as "c.avi".
    EXPECT_EQ(list->item(1)->text(), "c.avi");
    for (const char* name : {"Command1", "Command2", "cmdCancel"}) {
        auto* button = qobject_cast<QAbstractButton*>(view->widgetFor(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
}

TEST_F(OverwriteView, F2AndDoubleClickRenameInPlaceAndOkWritesBack) {
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_F2);
    QLineEdit* edit = editor();
    ASSERT_NE(edit, nullptr) << "F2 opens no editor";
    EXPECT_EQ(edit->text(), "a.avi");
    edit->selectAll();
    QTest::keyClicks(edit, "a-first.avi");
    QTest::keyClick(edit, Qt::Key_Return);
    // Lets pending events run before the model and widget are checked.
    QTest::qWait(20);
    EXPECT_EQ(dialog.ListView1.items()[0], "a-first.avi");
    EXPECT_EQ(list->item(0)->text(), "a-first.avi");
    EXPECT_EQ(editor(), nullptr);

    // Row 1 is clicked once before the double click on the same point.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    edit = editor();
    ASSERT_NE(edit, nullptr) << "a double-click opens no editor";
    edit->selectAll();
    QTest::keyClicks(edit, "c-second.avi");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(dialog.ListView1.items()[1], "c-second.avi");

    // Command1 writes both renames back by position: "/o/a.avi" becomes "/o/a-first.avi", the
    // unlisted "/o/b.avi" stays, and no message is raised.
    qobject_cast<QAbstractButton*>(view->widgetFor("Command1"))->click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(view->window()->isVisible());
    EXPECT_EQ(planned.items(),
              (std::vector<std::string>{"/o/a-first.avi", "/o/b.avi", "/o/c-second.avi"}));
}

TEST_F(OverwriteView, ARefusedNameKeepsTheEditOpenAndEscapeOnlyEndsTheEdit) {
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    // A name climbing out of the folder is refused: one Exclamation message, model and widget keep
    // "c.avi", and the editor still holds the typed text.
    QTest::keyClicks(editor(), "../c.avi");
    QTest::keyClick(editor(), Qt::Key_Return);
    QTest::qWait(30);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].icon, fw::ui::MsgIcon::Exclamation);
    EXPECT_EQ(dialog.ListView1.items()[1], "c.avi");
    EXPECT_EQ(list->item(1)->text(), "c.avi");
    QLineEdit* again = editor();
    ASSERT_NE(again, nullptr) << "the edit did not stay open";
    EXPECT_EQ(again->text(), "../c.avi");

    // Escape inside the editor ends only the edit; the dialog stays open and OverwriteCancelled
    // stays false.
    QTest::keyClick(again, Qt::Key_Escape);
    QTest::qWait(20);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(view->window()->isVisible());
    EXPECT_FALSE(outcome.OverwriteCancelled);
    EXPECT_EQ(dialog.ListView1.items()[1], "c.avi");

    // With no edit open, Escape is Cancel.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(outcome.OverwriteCancelled);
    EXPECT_FALSE(view->window()->isVisible());
}

}  // namespace
