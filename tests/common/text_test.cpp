/*
 * Checks case-insensitive comparison of UTF-8 names and the UTF-8 helpers that count, cut and
 * build text by whole characters. EqualsIgnoringCase folds letters across the scripts in the
 * table, but leaves non-letters and malformed byte sequences unfolded. The helpers treat
 * characters of one to four bytes as units, never splitting a multi-byte sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/case_fold.h"
#include "common/utf8.h"

namespace fw::common {
namespace {

TEST(CaseFold, LettersOfTheNamesWeMeetCompareWithoutCase) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"English.INI", "english.ini", true},
        {"FRAN\xC3\x87"
         "AIS",
         "fran\xC3\xA7"
         "ais",
         true},  // Latin-1
        {"\xC5\x92"
         "UVRE",
         "\xC5\x93"
         "uvre",
         true},  // OE ligature
        {"\xC5\xBD"
         "ATEC",
         "\xC5\xBE"
         "atec",
         true},                                                          // Z caron
        {"\xC5\xB8", "\xC3\xBF", true},                                  // Y diaeresis
        {"\xCE\xA9", "\xCF\x89", true},                                  // Greek omega
        {"\xD0\xA0\xD0\xA3\xD0\xA1", "\xD1\x80\xD1\x83\xD1\x81", true},  // Cyrillic
        {"\xD0\x81", "\xD1\x91", true},                                  // Cyrillic IO
        {"\xC3\x97", "\xC3\xB7", false},                                 // times is not a letter
        {"\xC1\x81", "\xC1\xA1", false},  // an overlong "A" is kept as bytes, not folded
        {"abc", "abd", false},
    };
    // The first string goes into the failure message so a failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a;
}

TEST(Utf8, CountsAndCutsWholeCharacters) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC";  // a, e acute, euro, clapper
    // Four characters in ten bytes: the count is of characters, not bytes.
    EXPECT_EQ(CharacterCount(text), 4u);
    EXPECT_EQ(FirstCharacters(text, 2), "a\xC3\xA9");
    // Asking for more characters than the text has returns the whole text.
    EXPECT_EQ(FirstCharacters(text, 9), text);
    EXPECT_EQ(WithoutLastCharacters(text, 1), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(WithoutLastCharacters(text, 4), "");
    // Removing as many characters as the text has, or more, leaves the empty text.
    EXPECT_EQ(WithoutLastCharacters(text, 5), "");

    std::string built;
    // Encoding the four code points one by one rebuilds exactly the same bytes, so encoding and
    // counting agree.
    for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F3AC'}) AppendUtf8(built, c);
    EXPECT_EQ(built, text);
}

}  // namespace
}  // namespace fw::common
