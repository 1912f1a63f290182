/*
 * Sets and reads single pixels of a packed RGB canvas with bounds checks, and builds straight runs
 * and the whole-canvas fill on top of the single-pixel setter.
 */
#include "gui/image/PixelRun.h"

#include <algorithm>
#include <cstdlib>

void setCanvasPixel(PixelCanvas& canvas, int32_t x, int32_t y, RgbColour colour) {
    if (!canvas.rgb || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return;
    // Rows follow each other without padding; with a width of 10, pixel (2, 1) starts at byte (10
    // + 2) x 3 = 36.
    uint8_t* pixel = canvas.rgb + (size_t(y) * size_t(canvas.width) + size_t(x)) * 3;
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
}

RgbColour canvasPixel(const PixelCanvas& canvas, int32_t x, int32_t y) {
    if (!canvas.rgb || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return {};
    const uint8_t* pixel = canvas.rgb + (size_t(y) * size_t(canvas.width) + size_t(x)) * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

void drawPixelRun(PixelCanvas& canvas, int32_t x, int32_t y, uint32_t direction, int32_t count,
                  RgbColour colour) {
    // Right wins when both horizontal bits are set, and down wins likewise below.
    const int32_t dx = (direction & kRunRight) ? 1 : (direction & kRunLeft) ? -1 : 0;
    const int32_t dy = (direction & kRunDown) ? 1 : (direction & kRunUp) ? -1 : 0;
    // Past this many steps a run has left the canvas for good.
    const int64_t reach = int64_t{std::abs(int64_t{x})} + std::abs(int64_t{y}) + canvas.width + canvas.height;
    // On a 20 x 10 canvas a run from (4, 5) takes at most 4 + 5 + 20 + 10 = 39 steps, however
    // large the count. A negative count draws nothing.
    const int64_t steps = std::min<int64_t>(count, reach);
    int64_t px = x, py = y;
    for (int64_t i = 0; i < steps; ++i, px += dx, py += dy)
        if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height)
            setCanvasPixel(canvas, int32_t(px), int32_t(py), colour);
}

void fillCanvas(PixelCanvas& canvas, RgbColour colour) {
    for (int32_t y = 0; y < canvas.height; ++y)
        drawPixelRun(canvas, 0, y, kRunRight, canvas.width, colour);
}
