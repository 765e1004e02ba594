/*
 * Tests single controls on a Form. Option buttons form one group per container, and text, list
 * index and read-only raise their events only on a real change. Frames sharing a stack group show
 * one at a time. List items keep their selection and per-item state aligned through inserts,
 * removals and clears. Subscribers are told of each change with its property and, for item
 * changes, the item index.
 */
#include <gtest/gtest.h>

#include "ui/form.h"

using fw::ui::ControlKind;
using fw::ui::Form;
using fw::ui::ItemState;
using fw::ui::Property;

// optA and optB share fraA as container, while optOther is added without one and so is grouped
// apart.
TEST(Control, OptionButtonsOfOneContainerFormAGroupAndRaiseClickWhenChosen) {
    Form form("frmTest", "Test");
    auto& frame = form.add("fraA", ControlKind::Frame, "A");
    auto& a = form.add("optA", ControlKind::OptionButton, "A", {}, &frame);
    auto& b = form.add("optB", ControlKind::OptionButton, "B", {}, &frame);
    auto& other = form.add("optOther", ControlKind::OptionButton, "Other");
    int clicksB = 0;
    b.onClick = [&] { ++clicksB; };
    a.setChecked(true);
    other.setChecked(true);
    // Choosing b unchecks a in the same group and raises b's click once.
    b.setChecked(true);
    EXPECT_FALSE(a.checked());
    EXPECT_TRUE(b.checked());
    EXPECT_TRUE(other.checked());  // another container, another group
    b.setChecked(true);            // no change, no second click
    EXPECT_EQ(clicksB, 1);
}

TEST(Control, TextAndListIndexChangesRaiseTheirEventsOnceAndNotifyObservers) {
    Form form("frmTest", "Test");
    auto& box = form.add("txt", ControlKind::TextBox);
    auto& combo = form.add("cmb", ControlKind::ComboEdit);
    int changes = 0, clicks = 0, told = 0;
    box.onChange = [&] { ++changes; };
    combo.onClick = [&] { ++clicks; };
    // The subscriber counts only Caption notifications, which is how a text change is told.
    box.subscribe([&](auto&, Property p, int) { told += p == Property::Caption; });
    box.setText("12");
    // Setting the same text again raises neither onChange nor a notification.
    box.setText("12");
    combo.addItem("10.00");
    combo.addItem("15.00");
    // For a combo edit, choosing an index raises onClick and copies the item into the text, here
    // "15.00".
    combo.setListIndex(1);
    combo.setListIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.text(), "15.00");
    // Index 2 is one past the two items, so the index is rejected rather than clamped.
    EXPECT_THROW(combo.setListIndex(2), std::out_of_range);
}

TEST(Control, StackedFramesShowOnlyTheOneBroughtToFront) {
    Form form("frmTest", "Test");
    auto& a = form.add("rgA", ControlKind::Frame);
    auto& b = form.add("rgB", ControlKind::Frame);
    // Only frames sharing a stackGroup hide each other when one is brought to front.
    a.stackGroup = b.stackGroup = "options";
    b.bringToFront();
    EXPECT_FALSE(a.visible());
    EXPECT_TRUE(b.visible());
    a.bringToFront();
    EXPECT_TRUE(a.visible());
    EXPECT_FALSE(b.visible());
}

TEST(Control, RemovingItemsKeepsSelectionAndListIndexAligned) {
    Form form("frmTest", "Test");
    auto& list = form.add("lst", ControlKind::ListBox);
    list.setMultiSelect(true);
    for (auto s : {"a", "b", "c", "d"}) list.addItem(s);
    list.setSelected(1, true);
    list.setSelected(3, true);
    // Removing "b" drops its selection, and the selection of "d" moves down with it from index 3
    // to 2.
    list.removeItem(1);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(list.selected(0));
    EXPECT_FALSE(list.selected(1));
    EXPECT_TRUE(list.selected(2));
    EXPECT_EQ(list.selectedCount(), 1);
    // Three items remain, so index 3 is one past the end.
    EXPECT_THROW(list.removeItem(3), std::out_of_range);
}

TEST(Control, ListChangesAreToldPerItemAndSelectionApartFromItems) {
    Form form("frmTest", "Test");
    auto& list = form.add("lst", ControlKind::ListBox);
    list.setMultiSelect(true);
    std::vector<std::pair<Property, int>> told;
    list.subscribe([&](auto&, Property p, int index) { told.emplace_back(p, index); });
    list.addItem("a");
    list.addItem("c");
    // The insert is told with the index the item landed at, 1, after the two appends at 0 and 1.
    list.insertItem(1, "b");
    list.setItemText(2, "C");
    list.setItemText(2, "C");  // unchanged: nothing told
    list.setSelected(1, true);
    // Repeating a selection tells nothing; the same holds for the repeated state below.
    list.setSelected(1, true);
    list.setItemState(0, ItemState::Failed, "cannot open");
    list.setItemState(0, ItemState::Failed, "cannot open");
    list.removeItem(0);
    list.setHorizontalExtent(300);
    list.clear();
    list.clear();  // already empty
    // Item changes carry their item index, while whole-list changes, the extent and the clear,
    // carry -1.
    const std::vector<std::pair<Property, int>> expected{
        {Property::ItemInserted, 0}, {Property::ItemInserted, 1},      {Property::ItemInserted, 1},
        {Property::ItemText, 2},     {Property::Selection, 1},         {Property::ItemState, 0},
        {Property::ItemRemoved, 0},  {Property::HorizontalExtent, -1}, {Property::ItemsCleared, -1},
    };
    EXPECT_EQ(told, expected);

    // A single-selection list selects its list index: the selection is told before the index.
    auto& single = form.add("cmb", ControlKind::ListBox);
    for (auto s : {"x", "y"}) single.addItem(s);
    // Drops the first list's notifications; single's own items were added before it had a
    // subscriber.
    told.clear();
    single.subscribe([&](auto&, Property p, int index) { told.emplace_back(p, index); });
    // Setting the list index of a single-selection list tells Selection first, then ListIndex,
    // both without an item index.
    single.setListIndex(1);
    EXPECT_EQ(told, (std::vector<std::pair<Property, int>>{{Property::Selection, -1},
                                                           {Property::ListIndex, -1}}));
    EXPECT_TRUE(single.selected(1));
}

TEST(Control, ItemStatesStayWithTheirItemsThroughInsertsRemovalsAndClear) {
    Form form("frmTest", "Test");
    auto& list = form.add("lst", ControlKind::ListBox);
    for (auto s : {"a", "b", "c"}) list.addItem(s);
    list.setItemState(1, ItemState::Converted, "b.avi written");
    list.setItemState(2, ItemState::Skipped);
    // Inserting at 0 shifts every state down one: "b"'s Converted moves from 1 to 2 and keeps its
    // tip.
    list.insertItem(0, "new");
    EXPECT_EQ(list.itemState(0), ItemState::None);
    EXPECT_EQ(list.itemState(2), ItemState::Converted);
    EXPECT_EQ(list.itemTip(2), "b.avi written");
    EXPECT_EQ(list.itemState(3), ItemState::Skipped);
    // Removing "a" at 1 moves the states of "b" and "c" up one index.
    list.removeItem(1);
    EXPECT_EQ(list.itemState(1), ItemState::Converted);
    EXPECT_EQ(list.itemState(2), ItemState::Skipped);
    // Clearing drops the states and tips, so an item added afterwards starts as None with an empty
    // tip.
    list.clear();
    list.addItem("again");
    EXPECT_EQ(list.itemState(0), ItemState::None);
    EXPECT_EQ(list.itemTip(0), "");
    // Only one item exists after the clear, so index 1 and -1 are both out of range for writing
    // and reading.
    EXPECT_THROW(list.setItemState(1, ItemState::Failed), std::out_of_range);
    EXPECT_THROW(list.itemState(-1), std::out_of_range);
}

// Read-only is a property change, not a text change, so onChange must stay silent.
TEST(Control, ReadOnlyIsToldOnceAndRaisesNothing) {
    Form form("frmTest", "Test");
    auto& box = form.add("txtCodec", ControlKind::TextBox);
    int told = 0, changes = 0;
    box.onChange = [&] { ++changes; };
    box.subscribe([&](auto&, Property p, int) { told += p == Property::ReadOnly; });
    box.setReadOnly(true);
    box.setReadOnly(true);
    EXPECT_TRUE(box.readOnly());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(changes, 0);
}
