/*
 * Checks three number readers on one table. IsNumeric accepts only text that is wholly a number,
 * spaces around it allowed. Val reads the leading number and stops where it can go no further, so
 * "12abc" gives 12 and "1.2.3" gives 1.2. ToInt16Or rounds half to even and returns the fallback
 * for non-numeric text or a value outside the 16-bit range.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fw::common {
namespace {

TEST(NumberText, IsNumericValAndInt16FollowTheUsualNumberSyntax) {
    struct Case {
        const char* text;
        bool numeric;
        double val;
        int int16;  // ToInt16Or(text, -1)
    } cases[] = {
        {"12", true, 12, 12},         {" 12 ", true, 12, 12},
        {"+7", true, 7, 7},           {"-3.5", true, -3.5, -4},  // half to even
        {"2.5", true, 2.5, 2},        {".5", true, 0.5, 0},
        {"5.", true, 5, 5},           {"1e3", true, 1000, 1000},
        {"1E+2", true, 100, 100},     {"2d1", true, 20, 20},
        {"1e", false, 1, -1},         {"12abc", false, 12, -1},
        {"abc", false, 0, -1},        {"", false, 0, -1},
        {" ", false, 0, -1},          {".", false, 0, -1},
        {"-", false, 0, -1},          {"1.2.3", false, 1.2, -1},
        {"0x10", false, 0, -1},       {"32767", true, 32767, 32767},
        {"32768", true, 32768, -1},   {"-32768", true, -32768, -32768},
        {"-32769", true, -32769, -1}, {"1e400", true, HUGE_VAL, -1},
        {"inf", false, 0, -1},        {"nan", false, 0, -1},
    };
    // "2d1" takes d as an exponent marker; "1e400" is numeric but overflows to HUGE_VAL, and "inf"
    // or "nan" are not numbers.
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << "'" << c.text << "'";
        EXPECT_EQ(Val(c.text), c.val) << "'" << c.text << "'";
        EXPECT_EQ(ToInt16Or(c.text, -1), c.int16) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace fw::common
