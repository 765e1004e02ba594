/*
 * Checks the Windows-1252 fallback of the text decoder. Windows1252Character maps a single byte to
 * a code point. DecodeTextFile turns raw file bytes into UTF-8, passing well-formed UTF-8 through
 * and reading only the bytes that break it through the code page. The first test checks the table
 * directly and through one-byte files; the second gives DecodeTextFile mixed and malformed input.
 */
#include "lang/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"

namespace fw::lang {
namespace {

TEST(Windows1252, EveryByteOfTheHighControlRangeReadsAsItsCharacter) {
    // 0x80-0x9F; the five bytes the code page leaves undefined keep their own number.
    const char32_t expected[32] = {
        U'\u20AC', 0x81,      U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
        U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', 0x8D,      U'\u017D', 0x8F,
        0x90,      U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
        U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', 0x9D,      U'\u017E', U'\u0178',
    };
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const char32_t want = expected[byte - 0x80];
        EXPECT_EQ(Windows1252Character(static_cast<unsigned char>(byte)), want) << byte;
        std::string utf8;
        common::AppendUtf8(utf8, want);
        // A lone byte in this range is never valid UTF-8, so a one-byte file must come back as the
        // table's character re-encoded by AppendUtf8. This ties DecodeTextFile to
        // Windows1252Character.
        EXPECT_EQ(DecodeTextFile(std::string(1, static_cast<char>(byte))), utf8) << byte;
    }
    // The rest of the code page is ASCII and Latin-1.
    for (int byte : {0x00, 0x41, 0x7F, 0xA0, 0xC9, 0xFF}) {
        EXPECT_EQ(Windows1252Character(static_cast<unsigned char>(byte)),
                  static_cast<char32_t>(byte));
    }
}

TEST(Windows1252, OnlyBytesOutsideValidUtf8AreRead8Bit) {
    struct Case {
        const char* what;
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {"UTF-8 stays",
         "\xE2\x80\x9C"
         "a\xE2\x80\x9D",
         "\xE2\x80\x9C"
         "a\xE2\x80\x9D"},
        {"a euro byte before ASCII",
         "\x80"
         "5",
         "\xE2\x82\xAC"
         "5"},
        {"a lead byte without its follower",
         "\xC3"
         "a",
         "\xC3\x83"
         "a"},
        {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a cut-off sequence at the end", "a\xE2\x80", "a\xC3\xA2\xE2\x82\xAC"},
        {"UTF-8 mark dropped",
         "\xEF\xBB\xBF"
         "a\x9C",
         "a\xC5\x93"},
    };
    // Each expected string applies the rule byte by byte: a malformed or cut-off run is read one
    // byte at a time through the code page, while valid sequences next to it stay as they are.
    for (const auto& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.utf8) << c.what;
}

}  // namespace
}  // namespace fw::lang
