#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::common {

// Texts are UTF-8 throughout the program; these count and cut them by characters (code points),
// so that a length limit or a cut never splits a character.

// Appends one character (code point) to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of a UTF-8 text; the whole text when it is shorter.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

// The text without its last `count` characters; "" when it has no more than `count`.
std::string WithoutLastCharacters(std::string_view utf8, std::size_t count);

}  // namespace fw::common
