#pragma once

#include <string>
#include <string_view>

namespace fw::lang {

// Turns the bytes of a language file into UTF-8. A UTF-16 file (with its byte-order mark) is
// converted and a UTF-8 byte-order mark is dropped. Language files are mostly saved as 8-bit text
// in Windows-1252 by the editors translators use, and some as UTF-8 without a mark, so every valid
// UTF-8 sequence is kept as it is and every other byte is read as its Windows-1252 character:
// 0x80-0x9F give the euro sign, curly quotes, dashes, the ellipsis, "oe" and the other letters
// of that range, 0xA0-0xFF the Latin-1 letters.
std::string DecodeTextFile(std::string_view bytes);

// The character (code point) of one byte in Windows-1252. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same number,
// as the system's own code-page conversion and web browsers read them: nothing is lost, and
// writing the text back in Windows-1252 gives the same bytes.
char32_t Windows1252Character(unsigned char byte);

}  // namespace fw::lang
