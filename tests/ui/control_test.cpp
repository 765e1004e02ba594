#include <gtest/gtest.h>

#include "ui/form.h"

using fw::ui::ControlKind;
using fw::ui::Form;
using fw::ui::Property;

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
    box.subscribe([&](auto&, Property p) { told += p == Property::Caption; });
    box.setText("12");
    box.setText("12");
    combo.addItem("10.00");
    combo.addItem("15.00");
    combo.setListIndex(1);
    combo.setListIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.text(), "15.00");
    EXPECT_THROW(combo.setListIndex(2), std::out_of_range);
}

TEST(Control, StackedFramesShowOnlyTheOneBroughtToFront) {
    Form form("frmTest", "Test");
    auto& a = form.add("rgA", ControlKind::Frame);
    auto& b = form.add("rgB", ControlKind::Frame);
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
    list.removeItem(1);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(list.selected(0));
    EXPECT_FALSE(list.selected(1));
    EXPECT_TRUE(list.selected(2));
    EXPECT_EQ(list.selectedCount(), 1);
    EXPECT_THROW(list.removeItem(3), std::out_of_range);
}
