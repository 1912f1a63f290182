#include "controls/pixels/RadioPicture.h"

#include <algorithm>

void drawDisk(PixelCanvas& canvas, int32_t cx, int32_t cy, int32_t radius, RgbColour colour) {
    if (radius <= 0)
        return;
    const int64_t limit = int64_t{radius} * radius;
    for (int32_t y = std::max(cy - radius, 0); y <= std::min(cy + radius, canvas.height - 1); ++y)
        for (int32_t x = std::max(cx - radius, 0); x <= std::min(cx + radius, canvas.width - 1); ++x) {
            const int64_t dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy < limit)
                setCanvasPixel(canvas, x, y, colour);
        }
}

void drawRadioPicture(PixelCanvas& canvas, const RadioPictureColours& colours, const RadioRadii& radii,
                      bool checked, bool hovered) {
    fillCanvas(canvas, colours.background);
    const int32_t c = canvas.height / 2;
    if (hovered)
        drawDisk(canvas, c, c, 2 * radii.halo, colours.halo);
    if (checked) {
        drawDisk(canvas, c, c, 2 * radii.ring, colours.checkedCircle);
        drawDisk(canvas, c, c, 2 * radii.dot, colours.dot);
    } else {
        drawDisk(canvas, c, c, 2 * radii.ring + 1, colours.ring);
        drawDisk(canvas, c, c, 2 * radii.ring - 1, colours.background);
    }
}
