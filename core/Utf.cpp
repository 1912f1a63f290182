#include "core/Utf.h"

#include <cstdint>

namespace KUtils {

namespace {

// A byte that is not part of valid UTF-8 travels as this code point plus the byte.
constexpr uint32_t kCarriedByteBase = 0x100000;
constexpr uint32_t kCarriedByteLast = 0x1000FF;

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int leadingOnes(unsigned char byte) {
    int ones = 0;
    while (ones < 8 && (byte & (0x80u >> ones)))
        ++ones;
    return ones;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// The largest code point a sequence of `length` bytes holds (index = length).
constexpr uint32_t kLargestOfLength[] = {0, 0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};

// Decodes the multi-byte sequence at `text`; false when it is not valid UTF-8 for this program.
bool decodeSequence(const unsigned char* text, uint32_t& codePoint, int& length) {
    length = leadingOnes(text[0]);
    if (length < 2 || length > 6)
        return false;
    uint32_t value = text[0] & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(text[i]))
            return false;
        value = (value << 6) | (text[i] & 0x3Fu);
    }
    if (value <= kLargestOfLength[length - 1] || value >= 0x110000)
        return false;
    // Code points in the carried range would come back as single bytes.
    if (value >= kCarriedByteBase && value <= kCarriedByteLast)
        return false;
    codePoint = value;
    return true;
}


// A high surrogate written as UTF-8 right before a low one: as units the two would join into one code
// point and come back as four other bytes, so such a high half is carried byte by byte instead.
bool startsEncodedPair(const unsigned char* text, uint32_t codePoint, int length) {
    if (!isHighSurrogate(codePoint))
        return false;
    uint32_t next = 0;
    int nextLength = 0;
    return text[length] >= 0x80 && decodeSequence(text + length, next, nextLength) && isLowSurrogate(next);
}

} // namespace

size_t utf8ToWide(const char* text, char16_t* buffer, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t written = 0;
    auto put = [&](uint32_t unit) {
        if (buffer)
            buffer[written] = static_cast<char16_t>(unit);
        ++written;
    };
    // With a buffer, a pair (or a carried byte) needs two units and room for the NUL.
    auto roomForPair = [&] { return !buffer || written + 2 < n; };
    while (p && *p) {
        if (buffer && written >= n)
            break;
        if (*p < 0x80) {
            put(*p++);
            continue;
        }
        uint32_t codePoint = 0;
        int length = 0;
        if (decodeSequence(p, codePoint, length) && !startsEncodedPair(p, codePoint, length)) {
            if (codePoint < 0x10000) {
                put(codePoint);
            } else {
                if (!roomForPair())
                    break;
                put(0xD800 + ((codePoint - 0x10000) >> 10));
                put(0xDC00 + (codePoint & 0x3FF));
            }
            p += length;
            continue;
        }
        // Not valid here: this byte is carried; the next one is read as a new lead byte.
        if (!roomForPair())
            break;
        put(0xDBC0);
        put(0xDC00 + *p++);
    }
    if (buffer && written < n)
        buffer[written] = u'\0';
    return written;
}

size_t wideToUtf8(const char16_t* text, char* buffer, size_t n) {
    size_t written = 0;
    auto putByte = [&](uint32_t byte) {
        if (buffer)
            buffer[written] = static_cast<char>(byte);
        ++written;
    };
    for (const char16_t* p = text; p && *p;) {
        uint32_t codePoint = *p++;
        if (isHighSurrogate(codePoint) && isLowSurrogate(*p)) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (static_cast<uint32_t>(*p) - 0xDC00);
            ++p;
        }
        if (codePoint <= 0x7F || (codePoint >= kCarriedByteBase && codePoint <= kCarriedByteLast)) {
            if (buffer && written >= n)
                break;
            putByte(codePoint <= 0x7F ? codePoint : codePoint - kCarriedByteBase);
            continue;
        }
        int continuations = 1;
        while (continuations < 5 && codePoint > kLargestOfLength[continuations + 1])
            ++continuations;
        if (buffer && written + continuations >= n)
            break;
        const uint32_t marker = (0xFF00u >> (continuations + 1)) & 0xFFu;
        putByte(marker | (codePoint >> (6 * continuations)));
        for (int i = continuations - 1; i >= 0; --i)
            putByte(0x80u | ((codePoint >> (6 * i)) & 0x3Fu));
    }
    if (buffer && written < n)
        buffer[written] = '\0';
    return written;
}

int utf8CharLength(const char* text) {
    if (!text || !*text)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (*p < 0x80)
        return 1;
    const int length = leadingOnes(*p);
    if (length == 1 || length > 4)
        return 0;
    for (int i = 1; i < length; ++i)
        if (p[i] == 0 || !isContinuation(p[i]))
            return 0;
    return length;
}

size_t wideLength(const char16_t* text) {
    size_t length = 0;
    while (text && text[length])
        ++length;
    return length;
}

} // namespace KUtils
