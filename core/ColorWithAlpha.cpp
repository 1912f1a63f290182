#include "core/ColorWithAlpha.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TextFunctions.h"

namespace KUtils {

namespace {

// A 32-bit unsigned hexadecimal read: leading blanks, a sign and a 0x prefix accepted, reading stops at
// the first byte that is not a hexadecimal digit, no digits give 0. A magnitude beyond 32 bits saturates
// to 0xffffffff and a minus sign negates modulo 2^32, so long texts give white, not their low bytes.
uint32_t readHexadecimal(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '-' || *p == '+')
        return 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 16);
    if (magnitude > UINT32_MAX)
        return UINT32_MAX;
    const uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

uint32_t alphaOf(const char* opacity) {
    if (!opacity || !*opacity)
        return 255;
    const char* percent = std::strchr(opacity, '%');
    if (!percent) {
        const uint32_t value = readHexadecimal(opacity);
        return value > 255 ? 255 : value;
    }
    const std::string number(opacity, static_cast<size_t>(percent - opacity));
    uint32_t percentage = 0;
    if (!parseIntBase(percentage, number.c_str(), 0))
        return 255;
    if (percentage > 100)
        percentage = 100;
    return percentage * 255 / 100;
}

} // namespace

uint32_t parseColorWithAlpha(const char* colour, const char* opacity) {
    const uint32_t rgb = colour ? readHexadecimal(colour) : 0;
    const uint32_t red = (rgb >> 16) & 0xff;
    const uint32_t green = (rgb >> 8) & 0xff;
    const uint32_t blue = rgb & 0xff;
    return (alphaOf(opacity) << 24) | (blue << 16) | (green << 8) | red;
}

} // namespace KUtils
