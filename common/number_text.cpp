#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace fw::common {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of `text` that is a number; 0 when there is none.
size_t NumberPrefix(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it; "12e" is the number 12 followed by "e".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

double Parse(std::string_view number) {
    // from_chars knows no '+' and no 'D' exponent; hand it the plain form.
    std::string plain(number);
    if (!plain.empty() && plain[0] == '+') plain.erase(0, 1);
    for (char& c : plain) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    double value = 0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: a negative exponent made it too small (zero), else too large.
        if (plain.find("e-") != std::string::npos) return 0.0;
        return plain[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsNumeric(std::string_view text) {
    text = Trim(text);
    size_t length = NumberPrefix(text);
    return length > 0 && length == text.size();
}

double Val(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    size_t length = NumberPrefix(text);
    return length == 0 ? 0.0 : Parse(text.substr(0, length));
}

int ToInt16Or(std::string_view text, int fallback) {
    if (!IsNumeric(text)) return fallback;
    double rounded = std::nearbyint(Val(text));  // the default rounding mode: half to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return fallback;
    return static_cast<int>(rounded);
}

}  // namespace fw::common
