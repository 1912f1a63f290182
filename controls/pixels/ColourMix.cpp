#include "controls/pixels/ColourMix.h"

namespace {

uint8_t mixChannel(uint8_t front, uint8_t back, float a) {
    const float value = float(front) * a + float(back) * (1.0f - a);
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : uint8_t(value);
}

} // namespace

RgbColour mixColours(RgbColour front, RgbColour back, float a) {
    return {mixChannel(front.red, back.red, a), mixChannel(front.green, back.green, a),
            mixChannel(front.blue, back.blue, a)};
}

RgbColour blendColourValue(uint32_t value, RgbColour background) {
    const RgbColour front{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    return mixColours(front, background, float(value >> 24) * 0.003921569f);
}

RgbColour scaleColour(RgbColour colour, float factor) {
    return mixColours(colour, RgbColour{}, factor);
}
