// The layout block that every field, static element and button record of a dialog carries: position,
// size, style bits, font, alignments and four colour pairs whose meaning depends on the record kind.
// Colours are 0xAABBGGRR values (core/ColorWithAlpha.h); 0xffffff (white with alpha 0) means "not set"
// and is what theme defaults replace.
#pragma once

#include <cstdint>

inline constexpr uint32_t kColourNotSet = 0xffffff;

struct ColourPair {
    uint32_t background = kColourNotSet;
    uint32_t foreground = kColourNotSet;
};

struct ElementLayout {
    static constexpr int kPairCount = 4;

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t style = 0;       // buttons: 2 Exit, 4 Iconize, 8 Back (title-bar buttons); 0 otherwise
    int32_t fontSize = -1;    // -1: the default size
    uint32_t fontWeight = 0;  // DescriptionAttributes.h: 0 default, 1 normal, 2 light, 3 bold
    uint32_t horizontalAlignment = 0;
    uint32_t verticalAlignment = 0;
    ColourPair colours[kPairCount];
    uint32_t extra = 0;       // fields: AlignPositionX; 0 elsewhere
};
