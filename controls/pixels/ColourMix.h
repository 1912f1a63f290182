// Colour arithmetic of the own controls: a colour value 0xAABBGGRR blended once over the parent's
// background, and the single-precision mix used to grey out disabled text and glyphs.
//
//   RgbColour face = blendColourValue(0x80ff0000, parentBackground);   // half-transparent blue
//   RgbColour greyed = mixColours(text, background, 0.2f);
#pragma once

#include <cstdint>

#include "gui/image/PixelRun.h"

// Each channel front x a + back x (1 - a) in single precision, truncated.
RgbColour mixColours(RgbColour front, RgbColour back, float a);
// The value's colour (red in the low byte) over the background with factor (top byte) / 255.
RgbColour blendColourValue(uint32_t value, RgbColour background);
// Each channel times the factor, truncated and clamped to 0..255.
RgbColour scaleColour(RgbColour colour, float factor);
