/*
 * Turns the bytes of a language file into UTF-8. DecodeTextFile detects UTF-16 by its byte-order
 * mark and converts it unit by unit. Otherwise it walks the bytes, copying each sequence that
 * ValidSequenceLength accepts and sending every other byte on its own through
 * Windows1252Character.
 */
#include "lang/text_encoding.h"

#include <cstdint>

#include "common/utf8.h"

namespace fw::lang {

using common::AppendUtf8;

namespace {

// Length of the valid UTF-8 sequence at `pos`, or 0 when the bytes there are not one (overlong
// forms, surrogates and values above U+10FFFF count as invalid).
std::size_t ValidSequenceLength(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t cp = 0;
    // Lead bytes 0xC0 and 0xC1 are left out because every 2-byte form they start is overlong.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so each of its bytes is decoded on its
    // own.
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // E0 80 80 gives code point 0 and ED A0 80 gives 0xD800, so both are rejected here; F4 90 80
    // 80 gives 0x110000 and fails the next check.
    if (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return length;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<std::uint8_t>(bytes[i]);
        const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b)
                         : static_cast<char32_t>((b << 8) | a);
    };
    // An odd trailing byte cannot form a unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For the units D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

char32_t Windows1252Character(unsigned char byte) {
    // 0x80-0x9F; a zero marks the five undefined bytes, which keep their own number.
    static constexpr char16_t kHighControls[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
    };
    // Bytes outside 0x80-0x9F give the code point of the same number.
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char16_t mapped = kHighControls[byte - 0x80];
    return mapped != 0 ? mapped : byte;
}

std::string DecodeTextFile(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        return DecodeUtf16(bytes.substr(2), false);
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        return DecodeUtf16(bytes.substr(2), true);
    }
    // substr(0, 3) returns a shorter view for texts under three bytes, and the compare then fails.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = ValidSequenceLength(bytes, pos);
        // An invalid byte is replaced on its own and the walk goes on at the next byte. For
        // "caf\xE9", the lead 0xE9 asks for three bytes but none follow, so it becomes U+00E9,
        // written as two UTF-8 bytes.
        if (length == 0) {
            AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(bytes[pos])));
            ++pos;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

}  // namespace fw::lang
