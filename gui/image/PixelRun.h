// Pixel runs on an RGB canvas: the glyphs and frames of the own buttons are built from straight runs of
// one colour instead of a drawing context. Pixels outside the canvas are left out.
//
//   PixelCanvas canvas{width, height, rgbBytes};
//   drawPixelRun(canvas, 4, 10, kRunRight | kRunDown, 18, {255, 255, 255});   // a diagonal
#pragma once

#include <cstdint>

struct PixelCanvas {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* rgb = nullptr;  // width x height x 3 bytes
};

struct RgbColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RgbColour&) const = default;
};

// Direction bits of a run: x steps -1 (left) or +1 (right), y steps -1 (up) or +1 (down).
enum RunDirection : uint32_t { kRunLeft = 1, kRunRight = 2, kRunUp = 4, kRunDown = 8 };

// Sets `count` pixels from (x, y) on, stepping by the direction bits.
void drawPixelRun(PixelCanvas& canvas, int32_t x, int32_t y, uint32_t direction, int32_t count,
                  RgbColour colour);
// Fills the whole canvas.
void fillCanvas(PixelCanvas& canvas, RgbColour colour);
// One pixel, left out when outside.
void setCanvasPixel(PixelCanvas& canvas, int32_t x, int32_t y, RgbColour colour);
RgbColour canvasPixel(const PixelCanvas& canvas, int32_t x, int32_t y);
