#include "controls/pixels/ColumnTextFitting.h"

#include <vector>

namespace {

constexpr const char* kEllipsis = "...";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first n bytes, moved back to the start of a character.
std::string prefix(const std::string& text, size_t n) {
    while (n > 0 && n < text.size() && isContinuationByte(text[n])) --n;
    return text.substr(0, n);
}

std::vector<std::string> components(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
        if (i > from) text.push_back('\\');
        text += parts[i];
    }
    return text;
}

std::string pathCandidate(const std::vector<std::string>& parts, size_t head, size_t tail) {
    return joined(parts, 0, head) + "\\...\\" + joined(parts, parts.size() - tail, parts.size());
}

} // namespace

std::string shortenChars(const std::string& text, int limit, const TextWidth& width) {
    const int length = static_cast<int>(text.size());
    if (length < 5) return std::string();
    int lo = 1;
    int hi = length - 3;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (width(prefix(text, static_cast<size_t>(mid)) + kEllipsis) < limit) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    const std::string kept = prefix(text, static_cast<size_t>(lo - 1));
    if (kept.empty()) return std::string();
    return kept + kEllipsis;
}

std::string shortenPath(const std::string& text, int limit, const TextWidth& width) {
    const std::vector<std::string> parts = components(text);
    const size_t n = parts.size();
    if (n < 4) return shortenChars(text, limit, width);
    size_t lo = 1;
    size_t hi = n / 2;
    while (lo <= hi) {
        const size_t mid = (lo + hi) / 2;
        if (width(pathCandidate(parts, mid, mid)) < limit) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    const size_t k = lo - 1;
    if (k < 1) return shortenChars(text, limit, width);
    const std::string longer = pathCandidate(parts, k + 1, k);
    if (k + 1 + k <= n && width(longer) < limit) return longer;
    return pathCandidate(parts, k, k);
}

std::string shortenWords(const std::string& text, int limit, const TextWidth& width) {
    std::vector<size_t> breaks{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') breaks.push_back(i);
    }
    breaks.push_back(text.size());
    const size_t count = breaks.size() - 1;
    const auto candidate = [&](size_t i) { return text.substr(0, breaks[i]) + kEllipsis; };
    size_t i = count;
    do {
        i = (i + 1) / 2;
    } while (width(candidate(i)) > limit && i > 1);
    size_t lo = i;
    size_t hi = std::min(2 * i, count);
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (width(candidate(mid)) > limit) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return candidate(lo);
}
