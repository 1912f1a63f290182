// Colour texts of the installation description turned into the 32-bit colour value every control takes:
// 0xAABBGGRR, red in the low byte and the opacity (255 = opaque) in the high byte. The text is written
// red first ("FF8000" is orange); the opacity is a hexadecimal byte ("80") or a percentage ("50%").
// The description readers resolve "Group:" references to theme colours before calling this.
//
//   uint32_t orange = KUtils::parseColorWithAlpha("FF8000", nullptr);   // 0xFF0080FF
//   uint32_t halfBlue = KUtils::parseColorWithAlpha("0000FF", "50%");  // 0x7FFF0000
#pragma once

#include <cstdint>

namespace KUtils {

// Never fails: an unreadable colour gives black, an unreadable percentage or a hexadecimal opacity
// above 255 an opaque colour. A null or empty opacity is opaque.
uint32_t parseColorWithAlpha(const char* colour, const char* opacity);

} // namespace KUtils
