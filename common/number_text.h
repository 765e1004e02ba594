#pragma once

#include <string_view>

namespace fw::common {

// The number rules the windows apply to typed text: what counts as a number, and which number a
// text starts with. Both ignore the locale, so a typed "23.97" means the same on every system.

// True when the whole text, apart from blanks around it, is one number: an optional sign, digits
// with at most one decimal point (at least one digit), and an optional exponent (E or D, optional
// sign, digits).
bool IsNumeric(std::string_view text);

// The number at the start of the text after leading blanks (sign, digits, decimal point,
// exponent), 0 when the text does not start with one. "12abc" gives 12, "abc" gives 0.
double Val(std::string_view text);

// The text as a whole number in 16 bits when it is numeric and its value, rounded half to even,
// lies in -32768..32767; otherwise `fallback`.
int ToInt16Or(std::string_view text, int fallback);

}  // namespace fw::common
