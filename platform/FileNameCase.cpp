// File-name comparison without regard to case, and wildcard patterns, over Unicode upper case.
#include "platform/FileNameCase.h"

#include "platform/Paths.h"

namespace Platform {

namespace {

// A byte that starts no valid UTF-8 sequence becomes U+DC00 + byte, so that it compares only with itself.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && codePoint >= kShortest[length] && codePoint <= 0x10FFFF &&
                !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        if (!valid) {
            decoded.push_back(0xDC00 + lead);
            ++i;
            continue;
        }
        decoded.push_back(codePoint);
        i += length;
    }
    return decoded;
}

} // namespace

std::u32string foldFileName(std::string_view text) {
    std::u32string codePoints = decodeUtf8(text);
    for (char32_t& c : codePoints)
        if (c < 0xDC80 || c > 0xDCFF)
            c = upperCaseCodePoint(c);
    return codePoints;
}

bool fileNamesEqual(std::string_view first, std::string_view second) {
    if (first == second)
        return true;
    return foldFileName(first) == foldFileName(second);
}

bool matchesFileNamePattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*" || pattern == "*.*")
        return true;
    std::u32string text = foldFileName(name);
    std::u32string wildcard = foldFileName(pattern);
    size_t n = 0, p = 0;
    size_t star = std::u32string::npos, resume = 0;
    while (n < text.size()) {
        if (p < wildcard.size() && (wildcard[p] == U'?' || (wildcard[p] != U'*' && wildcard[p] == text[n]))) {
            ++n;
            ++p;
        } else if (p < wildcard.size() && wildcard[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < wildcard.size() && wildcard[p] == U'*')
        ++p;
    return p == wildcard.size();
}

} // namespace Platform
