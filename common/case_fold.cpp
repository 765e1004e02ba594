#include "common/case_fold.h"

#include <cstdint>

#include "common/utf8.h"

namespace fw::common {
namespace {

char32_t LowerCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    // Latin Extended-A pairs an upper-case letter with the lower-case one after it.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // Every letter that folds is a one- or two-byte character; longer sequences and stray
        // bytes are copied as they are.
        if (lead < 0x80) {
            out += static_cast<char>(LowerCodePoint(lead));
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
                   (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
            const char32_t cp = (static_cast<char32_t>(lead & 0x1F) << 6) |
                                (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3F);
            if (cp < 0x80) {  // an overlong form: not a character of ours, keep the bytes
                out.append(utf8.substr(i, 2));
            } else {
                AppendUtf8(out, LowerCodePoint(cp));
            }
            i += 2;
        } else {
            out += utf8[i];
            ++i;
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

}  // namespace fw::common
