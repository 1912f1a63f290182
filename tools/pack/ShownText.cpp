/*
 * Turns arbitrary bytes into text that can be printed on one line. The text is cut into UTF-8
 * sequences by a strict decoder; printable sequences are copied unchanged, and the bytes of the
 * others are written as lower-case hex escapes.
 */
#include "tools/pack/ShownText.h"

#include <cstdint>

namespace Pack {

namespace {

// The length of the valid UTF-8 sequence at `at` (its code point in codePoint), or 0.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length. A continuation byte such as 0x82 matches no
    // pattern and gives 0.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    codePoint = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused, as are surrogates.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = codePoint >= kShortest[length] && codePoint <= 0x10FFFF &&
                       !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
    return valid ? length : 0;
}

bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

} // namespace

std::string shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        // A length of 0 advances by one byte only, so decoding resumes at the next one: a cut-off
        // E2 82 at the end becomes \xe2\x82. U+0085 is a complete sequence but a control
        // character, and gives \xc2\x85.
        std::size_t length = sequenceAt(text, at, codePoint);
        if (length != 0 && !isControl(codePoint)) {
            result.append(text.substr(at, length));
            at += length;
            continue;
        }
        // A control character's every byte, or the one byte that starts no sequence.
        for (std::size_t end = at + (length ? length : 1); at < end; ++at) {
            const auto value = static_cast<unsigned char>(text[at]);
            result += "\\x";
            result += kHex[value >> 4];
            result += kHex[value & 0xF];
        }
    }
    return result;
}

std::string quoted(std::string_view text) {
    return "\"" + shown(text) + "\"";
}

} // namespace Pack
