// A canvas of its own for the pixel tests, and the bounding box of the pixels of one colour.
#pragma once

#include <algorithm>
#include <vector>

#include "gui/image/PixelRun.h"

struct TestCanvas {
    std::vector<uint8_t> rgb;
    PixelCanvas canvas;

    TestCanvas(int32_t width, int32_t height) : rgb(size_t(width) * size_t(height) * 3, 0), canvas{width, height, rgb.data()} {}

    struct Box {
        int32_t left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when no pixel has the colour
        int32_t count = 0;
        int32_t width() const { return right - left + 1; }
        int32_t height() const { return bottom - top + 1; }
    };

    Box box(RgbColour colour) const {
        Box b;
        for (int32_t y = 0; y < canvas.height; ++y)
            for (int32_t x = 0; x < canvas.width; ++x)
                if (canvasPixel(canvas, x, y) == colour) {
                    if (b.count++ == 0) {
                        b.left = b.right = x;
                        b.top = b.bottom = y;
                    }
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};
