/*
 * Tests an up-down control's arrow steps. Each step starts from the number shown in its buddy box,
 * clamps to the range and writes the buddy before onChange fires.
 */
#include <gtest/gtest.h>

#include "ui/form.h"

using fw::ui::ControlKind;
using fw::ui::Form;

// An arrow press steps from what the buddy box shows, stays in range, and writes the buddy first.
TEST(UpDown, ArrowStepsFromTheBuddyTextWithinTheRange) {
    struct Case {
        const char* shown;
        int value;
        int direction;
        const char* expected;
    };
    // "250" down gives "99": the 250 is clamped to 100 before the step. "abc" and "" fall back to
    // the stored value 7, and "12.7" is read as 12. "0" with value 5 steps from the shown 0 and
    // stays at the floor.
    const Case cases[] = {
        {"40", 0, 1, "41"}, {"40", 0, -1, "39"}, {"100", 0, 1, "100"}, {"0", 5, -1, "0"},
        {"abc", 7, 1, "8"}, {"", 7, -1, "6"},    {"250", 0, -1, "99"}, {"12.7", 0, 1, "13"},
    };
    for (const auto& c : cases) {
        Form form("frmTest", "Test");
        auto& box = form.add("txtPos", ControlKind::TextBox, c.shown);
        auto& upDown = form.add("UpDownPos", ControlKind::UpDown);
        upDown.setRange(0, 100);
        upDown.setValue(c.value);
        upDown.setBuddy(&box);
        std::string boxWhenValueChanged;
        upDown.onChange = [&] { boxWhenValueChanged = box.text(); };
        upDown.spin(c.direction);
        EXPECT_EQ(box.text(), c.expected) << c.shown;
        EXPECT_EQ(upDown.value(), std::stoi(c.expected)) << c.shown;
        // onChange is checked only when the value changed, and it must already see the new buddy
        // text.
        if (upDown.value() != c.value) {
            EXPECT_EQ(boxWhenValueChanged, c.expected) << c.shown;
        }
    }
}
