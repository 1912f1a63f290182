// Strict number parsing, integer formatting in bases 2 to 16 and the bounded printf of the text functions.
#include "core/TextFunctions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KUtils {

namespace {

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

constexpr char kDigits[] = "0123456789ABCDEF";

// Writes the digits of a magnitude and an optional sign, keeping the low-order digits that fit.
int formatMagnitude(uint64_t magnitude, bool negative, char* buffer, int base, size_t size) {
    if (size == 0)
        return 0;
    if (base < 2 || base > 16) {
        buffer[0] = '\0';
        return 0;
    }
    if (magnitude == 0) {
        if (size >= 2) {
            buffer[0] = '0';
            buffer[1] = '\0';
            return 1;
        }
        buffer[0] = '\0';
        return 0;
    }
    size_t written = 0;
    while (magnitude != 0 && written < size - 1) {
        buffer[written++] = kDigits[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    }
    if (negative && base == 10 && written < size - 1)
        buffer[written++] = '-';
    for (size_t i = 0, j = written - 1; i < j; ++i, --j) {
        const char swapped = buffer[i];
        buffer[i] = buffer[j];
        buffer[j] = swapped;
    }
    buffer[written] = '\0';
    return static_cast<int>(written);
}

} // namespace

bool parseInt(int32_t& out, const char* text) {
    if (!text || !(isDigit(text[0]) || text[0] == '+' || text[0] == '-'))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool parseIntBase(uint32_t& out, const char* text, int base) {
    if (!text || !*text || base < 0 || base == 1 || base > 36)
        return false;
    if (base <= 10 && !isDigit(text[0]))
        return false;
    // A sign would wrap the unsigned conversion round; an unsigned number has none.
    const char* first = text;
    while (*first == ' ' || (*first >= '\t' && *first <= '\r'))
        ++first;
    if (*first == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, base);
    if (errno != 0 || end == text || *end != '\0' || value > UINT32_MAX)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

int strToInt(const char* text) {
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (*p == '+') {
        negative = false;
        ++p;
    }
    if (!isDigit(*p))
        return 0;
    // Accumulated without overflow: the magnitude is kept to 32 bits as the result is.
    uint32_t magnitude = 0;
    for (; isDigit(*p); ++p)
        magnitude = magnitude * 10u + static_cast<uint32_t>(*p - '0');
    if (*p != '\0')
        return 0;
    const uint32_t result = negative ? 0u - magnitude : magnitude;
    return static_cast<int>(result);
}

int int64ToStr(int64_t value, char* buffer, int base, size_t size) {
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return formatMagnitude(magnitude, negative, buffer, base, size);
}

int intToStr(int32_t value, char* buffer, int base, size_t size) {
    return int64ToStr(value, buffer, base, size);
}

int uint64ToStr(uint64_t value, char* buffer, int base, size_t size) {
    return formatMagnitude(value, false, buffer, base, size);
}

int safeVsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    if (!buffer || size < 1)
        return 0;
    if (!format) {
        buffer[0] = '\0';
        return -1;
    }
    const int full = std::vsnprintf(buffer, size, format, args);
    if (full < 0) {
        buffer[0] = '\0';
        return -1;
    }
    buffer[size - 1 < static_cast<size_t>(full) ? size - 1 : static_cast<size_t>(full)] = '\0';
    return static_cast<size_t>(full) < size ? full : -1;
}

int safeSnprintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = safeVsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

void zeroMemory(void* buffer, size_t size) {
    if (buffer && size > 0)
        std::memset(buffer, 0, size);
}

} // namespace KUtils
