#include "controls/pixels/PictureFlattening.h"

#include "controls/pixels/ColourMix.h"

void flattenOntoColour(uint8_t* rgb, const uint8_t* alpha, size_t pixels, RgbColour under) {
    for (size_t i = 0; i < pixels; ++i, rgb += 3) {
        const RgbColour mixed = mixColours({rgb[0], rgb[1], rgb[2]}, under, float(alpha[i]) / 255.0f);
        rgb[0] = mixed.red;
        rgb[1] = mixed.green;
        rgb[2] = mixed.blue;
    }
}

void avoidKeyGrey(uint8_t* rgb, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgb += 3) {
        if (rgb[0] == kKeyGrey.red && rgb[1] == kKeyGrey.green && rgb[2] == kKeyGrey.blue) {
            rgb[0] = kKeyGreyAvoided.red;
            rgb[1] = kKeyGreyAvoided.green;
            rgb[2] = kKeyGreyAvoided.blue;
        }
    }
}
