// The drawn radio button's picture at double resolution: a canvas of (2W + 1) x (2H + 1) with the
// circle at the left, centred at (c, c), c = (2H + 1) / 2. It is reduced to W x H afterwards.
//
//   RadioPictureColours colours{background, ring, checkedCircle, dot, halo};
//   drawRadioPicture(canvas, colours, {halo, ring, dot}, checked, hovered);
#pragma once

#include <cstdint>

#include "gui/image/PixelRun.h"

struct RadioPictureColours {
    RgbColour background;  // also the inside of the unchecked ring
    RgbColour ring;
    RgbColour checkedCircle;
    RgbColour dot;
    RgbColour halo;
};

struct RadioRadii {
    int32_t halo = 0;
    int32_t ring = 0;
    int32_t dot = 0;
};

// Every pixel whose offsets from (cx, cy) satisfy dx^2 + dy^2 < radius^2.
void drawDisk(PixelCanvas& canvas, int32_t cx, int32_t cy, int32_t radius, RgbColour colour);

// The picture; the radii are those after scaling (the canvas doubles them).
void drawRadioPicture(PixelCanvas& canvas, const RadioPictureColours& colours, const RadioRadii& radii,
                      bool checked, bool hovered);
