/*
 * Works on bytes without decoding them: a byte starts a character unless its top two bits are 10,
 * so counting and cutting go by lead bytes. AppendUtf8 encodes one code point in one to four
 * bytes, by its range.
 */
#include "common/utf8.h"

#include <cstdint>

namespace fw::common {
namespace {

bool StartsCharacter(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, 0xE9 gives C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // For example, 0x1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        if (StartsCharacter(c)) ++count;
    }
    return count;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (StartsCharacter(utf8[i])) {
            // The cut falls on the lead byte of the character after the last one kept, so that
            // character's continuation bytes stay.
            if (seen == count) return std::string(utf8.substr(0, i));
            ++seen;
        }
    }
    return std::string(utf8);
}

std::string WithoutLastCharacters(std::string_view utf8, std::size_t count) {
    const std::size_t total = CharacterCount(utf8);
    // Counting first lets the cut reuse FirstCharacters: "héllo" without its last 2 characters
    // keeps 3 of them, "hél".
    return total <= count ? std::string() : FirstCharacters(utf8, total - count);
}

}  // namespace fw::common
