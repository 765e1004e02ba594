/*
 * Tests how GenericFormWindow builds Qt widgets, actions, menus and timers for a Form model and
 * keeps both sides in step. SampleForm holds one control of each kind, and the Binding fixture
 * builds a window from it. Each test either changes the model and reads the widget, or drives the
 * widget as a user would and reads the model and its handler counters. Together they pin down
 * which changes raise onClick and onChange and which do not, and show that the model keeps working
 * after its window is destroyed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "qt/form_window.h"
#include "ui/form.h"

using fw::qt::GenericFormWindow;
using fw::ui::Control;
using fw::ui::ControlKind;
using fw::ui::Form;

namespace {

// A form with one control of every kind, the way the program's windows combine them.
class SampleForm : public Form {
  public:
    // A control given a parent pointer is placed inside that parent: the option buttons and both
    // stacked frames go in fraType, the codec controls in rgFirst, the rate combo in rgSecond, the
    // menu items under mnuPopUp and one button in the tool bar. add returns the new control, so it
    // can be configured or used as a parent.
    SampleForm() : Form("frmSample", "Sample&Window") {
        auto& type = add("fraType", ControlKind::Frame, "Type");
        add("optA", ControlKind::OptionButton, "Option &A", {}, &type);
        add("optB", ControlKind::OptionButton, "Option &B", {}, &type);
        auto& first = add("rgFirst", ControlKind::Frame, {}, {}, &type);
        auto& second = add("rgSecond", ControlKind::Frame, {}, {}, &type);
        // A shared stackGroup makes the two frames alternatives: bringing one to the front hides
        // the other.
        first.stackGroup = second.stackGroup = "options";
        add("lblCodec", ControlKind::Label, "Codec:", {}, &first);
        add("cmbCodec", ControlKind::ComboList, {}, {}, &first);
        add("cmbRate", ControlKind::ComboEdit, {}, {}, &second);
        add("chkAudio", ControlKind::CheckBox, "Audio");
        add("lblHint", ControlKind::SkinLabel, "A long hint that wraps");
        add("lstFiles", ControlKind::ListBox).setMultiSelect(true);
        add("lvNames", ControlKind::ListView);
        add("txtPos", ControlKind::TextBox, "0");
        auto& upDown = add("UpDownPos", ControlKind::UpDown);
        // The buddy makes the up-down's arrow buttons step the number shown in txtPos.
        upDown.setBuddy(&control("txtPos"));
        add("sldPos", ControlKind::Slider);
        add("imgLang", ControlKind::ImageCombo);
        add("cmdGo", ControlKind::Button, "&Go");
        // Four panels appear as four QLabel children of the status bar, which two tests count.
        add("StatusBar1", ControlKind::StatusBar).setPanelCount(4);
        add("ProgressBar1", ControlKind::ProgressBar);
        add("Timer1", ControlKind::Timer);
        auto& menu = add("mnuPopUp", ControlKind::Menu, "PopUp");
        add("mnuAdd", ControlKind::MenuItem, "Add", {}, &menu);
        add("mnuRemove", ControlKind::MenuItem, "Remove", {}, &menu);
        auto& bar = add("tlbSkin", ControlKind::ToolBar);
        add("Add", ControlKind::Button, "Add", {}, &bar);
        add("vidView", ControlKind::VideoView);
        // Invisible is the one kind that gets no widget, action or timer.
        add("ListOut", ControlKind::Invisible);
    }
    // Runs when the window's close box is used. The window stays open unless this override hides
    // the model, so the counter and flag let the close test check both outcomes.
    void closeRequested() override {
        ++closeRequests;
        if (hideOnClose) setVisible(false);
    }
    int closeRequests = 0;
    bool hideOnClose = false;
};

// qobject_cast gives null both when no widget is bound to the name and when it has another class.
// The failure is recorded with the name, and the null is still returned.
template <typename W>
W* widget(const GenericFormWindow& window, const std::string& name) {
    auto* found = qobject_cast<W*>(window.widgetFor(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class Binding : public ::testing::Test {
  protected:
    SampleForm form;
    // form is declared first, so the window is built from a finished form and destroyed before it.
    std::unique_ptr<GenericFormWindow> window = std::make_unique<GenericFormWindow>(form);
    Control& c(const std::string& name) { return form.control(name); }
};

}  // namespace

TEST_F(Binding, EveryShownControlHasItsWidgetActionOrTimer) {
    for (const auto& control : form.controls()) {
        const bool shown = control->kind() != ControlKind::Invisible;
        // shows() must be true for every kind except Invisible, including menus, timers and tool
        // bar buttons.
        EXPECT_EQ(window->shows(*control), shown) << control->name();
    }
    EXPECT_TRUE(window->unplaced().empty());
    EXPECT_NE(window->menuFor(c("mnuPopUp")), nullptr);
    EXPECT_NE(window->timerFor(c("Timer1")), nullptr);
    EXPECT_EQ(window->window()->windowTitle(), "Sample&Window");  // '&' is literal in a title
    EXPECT_EQ(widget<QStatusBar>(*window, "StatusBar1")->findChildren<QLabel*>().size(), 4);
}

TEST_F(Binding, ClicksAndTypingReachTheModelAndModelChangesReachTheWidgets) {
    int clicks = 0, changes = 0;
    c("cmdGo").onClick = [&] { ++clicks; };
    c("txtPos").onChange = [&] { ++changes; };
    // click() goes through the button's own signal, so the model's handler runs as it would for a
    // real click.
    widget<QPushButton>(*window, "cmdGo")->click();
    EXPECT_EQ(clicks, 1);

    c("cmdGo").setText("&Stop");
    c("lblHint").setText("Other hint");
    EXPECT_EQ(widget<QPushButton>(*window, "cmdGo")->text(), "&Stop");
    EXPECT_EQ(widget<QLabel>(*window, "lblHint")->text(), "Other hint");
    EXPECT_TRUE(widget<QLabel>(*window, "lblHint")->wordWrap());

    auto* edit = widget<QLineEdit>(*window, "txtPos");
    // Because the clear is programmatic, neither the model's text nor the change count moves.
    edit->clear();  // programmatic: not the user's change
    EXPECT_EQ(c("txtPos").text(), "0");
    EXPECT_EQ(changes, 0);
    // Each key is a user edit: two keys give the text 42 and two onChange calls.
    QTest::keyClicks(edit, "42");
    EXPECT_EQ(c("txtPos").text(), "42");
    EXPECT_EQ(changes, 2);
    c("txtPos").setText("7");  // the model's own change raises change once, and only there
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(changes, 3);

    c("cmdGo").setEnabled(false);
    c("chkAudio").setVisible(false);
    EXPECT_FALSE(widget<QPushButton>(*window, "cmdGo")->isEnabled());
    // The window is never shown, so isVisibleTo reports the widget's own hidden state relative to
    // the window.
    EXPECT_FALSE(widget<QCheckBox>(*window, "chkAudio")->isVisibleTo(window->window()));
}

TEST_F(Binding, ModelValidationOverridesWhatTheUserTyped) {
    // A text box whose change handler puts a valid value back, as the settings boxes do.
    c("txtPos").onChange = [&] {
        // This setText runs while the widget is still handling the keystroke; the checks show the
        // widget ends with the model's value, not the typed one.
        if (c("txtPos").text() == "5") c("txtPos").setText("10");
    };
    auto* edit = widget<QLineEdit>(*window, "txtPos");
    edit->selectAll();
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(c("txtPos").text(), "10");
    EXPECT_EQ(edit->text(), "10");
}

TEST_F(Binding, OptionButtonsCheckBoxesAndStackedFramesFollowTheModel) {
    auto* a = widget<QRadioButton>(*window, "optA");
    auto* b = widget<QRadioButton>(*window, "optB");
    int clicksA = 0;
    c("optA").onClick = [&] { ++clicksA; };
    c("optB").setChecked(true);
    EXPECT_TRUE(b->isChecked());
    // A user click on optA clears optB in both the model and the radio button, because both
    // buttons sit in fraType.
    a->click();
    EXPECT_TRUE(c("optA").checked());
    EXPECT_FALSE(c("optB").checked());
    EXPECT_FALSE(b->isChecked());
    a->click();  // a click on the chosen button keeps it chosen and raises nothing
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(clicksA, 1);

    // A check box whose handler refuses to be cleared.
    c("chkAudio").setChecked(true);
    // The handler checks the model again while the click that cleared it is still being handled;
    // both the model and the widget must end checked.
    c("chkAudio").onClick = [&] { c("chkAudio").setChecked(true); };
    auto* check = widget<QCheckBox>(*window, "chkAudio");
    check->click();
    EXPECT_TRUE(c("chkAudio").checked());
    EXPECT_TRUE(check->isChecked());

    auto* first = widget<QWidget>(*window, "rgFirst");
    auto* second = widget<QWidget>(*window, "rgSecond");
    // Both frames share the options stack group, so each one brought forward hides the other, in
    // either direction.
    c("rgSecond").bringToFront();
    EXPECT_FALSE(first->isVisibleTo(window->window()));
    EXPECT_TRUE(second->isVisibleTo(window->window()));
    c("rgFirst").bringToFront();
    EXPECT_TRUE(first->isVisibleTo(window->window()));
    EXPECT_FALSE(second->isVisibleTo(window->window()));
}

TEST_F(Binding, CombosShowItemsAndIndexAndPassChoicesAndTypingBack) {
    auto& codec = c("cmbCodec");
    auto& rate = c("cmbRate");
    int codecClicks = 0, rateChanges = 0;
    codec.onClick = [&] { ++codecClicks; };
    rate.onChange = [&] { ++rateChanges; };
    for (const char* item : {"DivX", "Xvid", "MJPEG"}) codec.addItem(item);
    for (const char* item : {"10.00", "23.97", "30.00"}) rate.addItem(item);
    // Setting the index of a drop-down list counts as a click, so codecClicks is 1 afterwards. The
    // editable combo's setListIndex raises no onChange, which is why one typed key later leaves
    // rateChanges at 1.
    codec.setListIndex(2);
    rate.setListIndex(1);
    auto* codecBox = widget<QComboBox>(*window, "cmbCodec");
    auto* rateBox = widget<QComboBox>(*window, "cmbRate");
    EXPECT_EQ(codecBox->count(), 3);
    EXPECT_EQ(codecBox->currentIndex(), 2);
    EXPECT_FALSE(codecBox->isEditable());
    EXPECT_TRUE(rateBox->isEditable());
    EXPECT_EQ(rateBox->currentText(), "23.97");
    EXPECT_EQ(codecClicks, 1);

    // activated is the signal a user's pick sends. Emitting it moves the model's index to 1 and
    // runs onClick a second time.
    emit codecBox->activated(1);  // the user picks an entry
    EXPECT_EQ(codec.listIndex(), 1);
    EXPECT_EQ(codecClicks, 2);

    // Selecting the text first makes the typed key replace it, so the model's text is exactly x.
    rateBox->lineEdit()->selectAll();
    QTest::keyClicks(rateBox->lineEdit(), "x");
    EXPECT_EQ(rate.text(), "x");
    EXPECT_EQ(rateChanges, 1);
    rate.setText("10.00");
    EXPECT_EQ(rateBox->currentText(), "10.00");
}

TEST_F(Binding, ListBoxSelectionRightClickAndDroppedFiles) {
    auto& files = c("lstFiles");
    for (const char* item : {"a.avi", "b.avi", "c.avi"}) files.addItem(item);
    auto* list = widget<QListWidget>(*window, "lstFiles");
    ASSERT_EQ(list->count(), 3);
    // setMultiSelect(true) in SampleForm becomes extended selection.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    files.setSelected(1, true);
    EXPECT_TRUE(list->item(1)->isSelected());
    // A selection made on the widget alone reaches the model, so both rows count as selected.
    list->item(0)->setSelected(true);  // the user extends the selection
    EXPECT_TRUE(files.selected(0));
    EXPECT_TRUE(files.selected(1));
    EXPECT_EQ(files.selectedCount(), 2);

    // Sizing and showing the window gives the list real geometry; visualItemRect and the click on
    // the viewport depend on it.
    window->window()->resize(400, 600);
    window->window()->show();
    std::vector<int> mouse;
    files.onMouseUp = [&](int button, int, int) { mouse.push_back(button); };
    const QPoint onThird = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onThird);
    // The right button arrives in onMouseUp as 2.
    EXPECT_EQ(mouse, std::vector<int>{2});
    EXPECT_FALSE(files.selected(2));  // a right click leaves the selection alone
    EXPECT_EQ(files.selectedCount(), 2);

    std::vector<std::string> dropped;
    files.onDropFiles = [&](const std::vector<std::string>& paths) { dropped = paths; };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/v/Clip.AVI"), QUrl("https://example.org/x.avi"),
                  QUrl::fromLocalFile("/v/b.mpg")});
    // The drag is entered first, then dropped; the viewport must accept both events for the paths
    // to reach onDropFiles.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Only the local files come through, in order and with the case of their names kept; the web
    // URL is left out.
    EXPECT_EQ(dropped, (std::vector<std::string>{"/v/Clip.AVI", "/v/b.mpg"}));
    window->window()->hide();

    // Removing row 0 shifts the rest up, and b.avi keeps its selection at its new row 0.
    files.removeItem(0);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "b.avi");
    EXPECT_TRUE(list->item(0)->isSelected());
}

TEST_F(Binding, ListFollowsItemChangesRowByRowAndShowsItemStates) {
    auto& files = c("lstFiles");
    auto* list = widget<QListWidget>(*window, "lstFiles");
    for (const char* item : {"a.avi", "c.avi"}) files.addItem(item);
    QListWidgetItem* first = list->item(0);
    // insertItem and addItem add single rows instead of rebuilding the list, so row 0 stays the
    // same QListWidgetItem pointer.
    files.insertItem(1, "b.avi");
    files.addItem("d.avi");
    // The rows already there are the same objects: nothing was rebuilt.
    EXPECT_EQ(list->item(0), first);
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < list->count(); ++i)
            shown.push_back(list->item(i)->text().toStdString());
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"a.avi", "b.avi", "c.avi", "d.avi"}));

    for (int i = 0; i < files.itemCount(); ++i) files.setSelected(i, true);  // select all
    EXPECT_EQ(list->selectedItems().size(), 4);
    files.setSelected(2, false);
    EXPECT_FALSE(list->item(2)->isSelected());
    files.setItemText(1, "B.avi");
    // A state gives the row a tool tip, an icon and a foreground colour, and Failed and Converted
    // must differ in colour.
    files.setItemState(1, fw::ui::ItemState::Failed, "The file cannot be opened");
    files.setItemState(3, fw::ui::ItemState::Converted, "d.avi written");
    EXPECT_EQ(list->item(1)->toolTip(), "The file cannot be opened");
    EXPECT_FALSE(list->item(1)->icon().isNull());
    EXPECT_TRUE(list->item(1)->data(Qt::ForegroundRole).isValid());
    EXPECT_NE(list->item(1)->foreground().color(), list->item(3)->foreground().color());

    files.setListIndex(2);
    // With row 2 current, removing row 0 makes row 1 current. Selection, text and tool tips move
    // with their rows: rows 0, 1 and 3 were selected, so B.avi and d.avi stay selected at rows 0
    // and 2.
    files.removeItem(0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"B.avi", "c.avi", "d.avi"}));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(0)->toolTip(), "The file cannot be opened");
    EXPECT_EQ(list->item(2)->toolTip(), "d.avi written");
    std::vector<bool> selected;
    for (int i = 0; i < list->count(); ++i) selected.push_back(list->item(i)->isSelected());
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
    // None removes the icon, the foreground colour and the tool tip.
    files.setItemState(0, fw::ui::ItemState::None);
    EXPECT_TRUE(list->item(0)->icon().isNull());
    EXPECT_FALSE(list->item(0)->data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(list->item(0)->toolTip(), "");

    files.removeItem(1);  // the current row goes: the model has no list index any more
    EXPECT_EQ(files.listIndex(), -1);
    EXPECT_EQ(list->currentRow(), -1);
    files.clear();
    EXPECT_EQ(list->count(), 0);
    files.addItem("e.avi");
    EXPECT_EQ(texts(), std::vector<std::string>{"e.avi"});
    // A row added after clear() starts unselected, so no selection survives from removed rows.
    EXPECT_FALSE(list->item(0)->isSelected());
}

TEST_F(Binding, ReadOnlyTextBoxKeepsItsTextFromTyping) {
    auto& box = c("txtPos");
    auto* edit = widget<QLineEdit>(*window, "txtPos");
    box.setReadOnly(true);
    EXPECT_TRUE(edit->isReadOnly());
    // Typing into the read-only box changes neither the widget nor the model.
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(box.text(), "0");
    box.setText("MPEG-4");  // the model still fills it
    EXPECT_EQ(edit->text(), "MPEG-4");
    box.setReadOnly(false);
    EXPECT_FALSE(edit->isReadOnly());
}

TEST_F(Binding, ListViewItemsAreEditedInPlace) {
    auto& names = c("lvNames");
    names.addItem("clip_NEW.avi");
    auto* list = widget<QListWidget>(*window, "lvNames");
    ASSERT_TRUE(list->item(0)->flags() & Qt::ItemIsEditable);
    list->item(0)->setText("renamed.avi");  // what the in-place editor commits
    // A ListView's items are editable, and the model picks up the text written into the widget.
    EXPECT_EQ(names.items()[0], "renamed.avi");
}

TEST_F(Binding, UpDownSliderProgressAndStatusPanels) {
    auto& upDown = c("UpDownPos");
    // The range 0..100 holds 40 and every value the arrows step to.
    upDown.setRange(0, 100);
    c("txtPos").setText("40");
    auto arrows = window->widgetFor("UpDownPos")->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The first arrow steps up by one, so 40 becomes 41 in both the text box and the up-down's
    // value. Two clicks on the second arrow then give 39.
    arrows[0]->click();
    EXPECT_EQ(c("txtPos").text(), "41");
    EXPECT_EQ(upDown.value(), 41);
    arrows[1]->click();
    arrows[1]->click();
    EXPECT_EQ(widget<QLineEdit>(*window, "txtPos")->text(), "39");

    auto& slider = c("sldPos");
    slider.setRange(0, 500);
    slider.setValue(120);
    auto* sliderWidget = widget<QSlider>(*window, "sldPos");
    EXPECT_EQ(sliderWidget->maximum(), 500);
    EXPECT_EQ(sliderWidget->value(), 120);
    int slides = 0;
    slider.onChange = [&] { ++slides; };
    // triggerAction acts like a user step, so 120 becomes 121 and onChange runs once.
    sliderWidget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider.value(), 121);
    EXPECT_EQ(slides, 1);

    c("ProgressBar1").setValue(37);
    EXPECT_EQ(widget<QProgressBar>(*window, "ProgressBar1")->value(), 37);

    // Panels count from 0, so panel 2 is the third label.
    c("StatusBar1").setPanel(2, "00:01:05");
    auto panels = widget<QStatusBar>(*window, "StatusBar1")->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_EQ(panels[2]->text(), "00:01:05");
}

TEST_F(Binding, MenuItemsAndToolBarButtonsAreActionsThatClick) {
    int adds = 0, toolAdds = 0;
    c("mnuAdd").onClick = [&] { ++adds; };
    // The tool bar button is reached by name through form.control, like any other control.
    form.control("Add").onClick = [&] { ++toolAdds; };
    QMenu* menu = window->menuFor(c("mnuPopUp"));
    ASSERT_NE(menu, nullptr);
    // Each menu item becomes one action of the popup's QMenu, in the order it was added.
    ASSERT_EQ(menu->actions().size(), 2);
    c("mnuRemove").setEnabled(false);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    menu->actions()[0]->trigger();
    EXPECT_EQ(adds, 1);

    auto* bar = widget<QToolBar>(*window, "tlbSkin");
    // The tool bar's child button becomes a single action with the button's caption as its text.
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "Add");
    bar->actions()[0]->trigger();
    EXPECT_EQ(toolAdds, 1);
}

TEST_F(Binding, TimerTicksAtItsIntervalAndNeverInsideItsOwnTick) {
    auto& timer = c("Timer1");
    int ticks = 0, depth = 0, deepest = 0;
    timer.onTick = [&] {
        ++ticks;
        // depth counts the ticks running at once, and deepest records the highest count.
        deepest = std::max(deepest, ++depth);
        // A tick that lets events run, as long work does, while the next tick is due.
        QTest::qWait(5);
        --depth;
    };
    timer.setEnabled(false);
    // Setting the interval while the timer is disabled must not start it.
    timer.setInterval(1);
    EXPECT_FALSE(window->timerFor(timer)->isActive());  // not before it is enabled
    timer.setEnabled(true);
    // Turning the timer off and on again must leave it running.
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_TRUE(window->timerFor(timer)->isActive());
    // With a 1 ms interval and each tick letting events run for about 5 ms, 60 ms gives several
    // due ticks. deepest staying at 1 shows that no tick started inside another.
    QTest::qWait(60);
    timer.setEnabled(false);
    EXPECT_FALSE(window->timerFor(timer)->isActive());
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(deepest, 1);
}

TEST_F(Binding, CloseBoxAsksTheModelAndTheModelDecides) {
    form.setVisible(true);
    EXPECT_TRUE(window->window()->isVisible());
    // close() passes the close box request to the model's closeRequested, and the model decides
    // whether the window hides.
    window->window()->close();
    EXPECT_EQ(form.closeRequests, 1);
    EXPECT_TRUE(window->window()->isVisible());  // the model kept it open
    form.hideOnClose = true;
    window->window()->close();
    EXPECT_EQ(form.closeRequests, 2);
    EXPECT_FALSE(window->window()->isVisible());
}

TEST_F(Binding, ModelOutlivesItsWindowSafely) {
    c("lstFiles").addItem("a.avi");
    c("lstFiles").setSelected(0, true);
    // After the reset the form keeps controls that were bound to widgets and a timer; the calls
    // below must reach none of them.
    window.reset();
    // No widget is listening any more: model changes after the window went touch nothing.
    c("lstFiles").addItem("b.avi");
    c("cmdGo").setText("Later");
    c("Timer1").setInterval(10);
    c("Timer1").setEnabled(true);
    form.setVisible(true);
    EXPECT_TRUE(form.visible());
}
