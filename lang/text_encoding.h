#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::lang {

// Turns the bytes of a text file into UTF-8. A UTF-16 file (with its byte-order mark) is
// converted; a UTF-8 byte-order mark is dropped; every byte that does not belong to a valid UTF-8
// sequence is taken as a Latin-1 character, so files saved in an 8-bit code page stay readable.
std::string DecodeTextFile(std::string_view bytes);

// Appends one character (code point) to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of a UTF-8 text; never splits a character.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace fw::lang
