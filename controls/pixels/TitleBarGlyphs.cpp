#include "controls/pixels/TitleBarGlyphs.h"

#include "gui/scale/DisplayScale.h"

int32_t makeEven(int32_t value) {
    return value % 2 ? value + 1 : value;
}

int32_t makeOdd(int32_t value) {
    return value % 2 ? value : value + 1;
}

namespace {

// The minimise bar, also the back arrow's shaft: t rows of L pixels, centred.
void drawBar(PixelCanvas& canvas, double s, RgbColour colour) {
    const int32_t w = canvas.width, h = canvas.height;
    const int32_t t = makeEven(roundLength(2 * s));
    const int32_t length = roundLength(22 * s);
    for (int32_t i = 0; i < t; ++i)
        drawPixelRun(canvas, w / 2 - length / 2, h / 2 - t / 2 + i, kRunRight, length, colour);
}

void drawArrowHead(PixelCanvas& canvas, double s, RgbColour colour) {
    const int32_t w = canvas.width, h = canvas.height;
    const int32_t length = roundLength(22 * s);
    const int32_t head = roundLength(10 * s);
    const int32_t u = makeOdd(roundLength(3 * s));
    for (int32_t j = 0; j < u; ++j) {
        const int32_t x = w / 2 - u / 2 - length / 2 + j;
        drawPixelRun(canvas, x, h / 2 - 1, kRunUp | kRunRight, head, colour);
        drawPixelRun(canvas, x, h / 2, kRunDown | kRunRight, head, colour);
    }
}

void drawCross(PixelCanvas& canvas, double s, RgbColour colour) {
    const int32_t w = canvas.width, h = canvas.height;
    const int32_t length = makeEven(roundLength(18 * s));
    const int32_t half = length / 2;
    const uint32_t downRight = kRunDown | kRunRight, downLeft = kRunDown | kRunLeft;
    drawPixelRun(canvas, w / 2 - half, h / 2 - half, downRight, length, colour);
    drawPixelRun(canvas, w / 2 - 1 + half, h / 2 - half, downLeft, length, colour);
    const int32_t u = makeOdd(roundLength(3 * s));
    for (int32_t i = 1; i <= u / 2; ++i) {
        drawPixelRun(canvas, w / 2 - half + i, h / 2 - half, downRight, length - i, colour);
        drawPixelRun(canvas, w / 2 - half, h / 2 - half + i, downRight, length - i, colour);
        drawPixelRun(canvas, w / 2 - 1 + half - i, h / 2 - half, downLeft, length - i, colour);
        drawPixelRun(canvas, w / 2 - 1 + half, h / 2 - half + i, downLeft, length - i, colour);
    }
}

void drawFrame(PixelCanvas& canvas, int32_t inset, RgbColour colour) {
    const int32_t w = canvas.width, h = canvas.height;
    drawPixelRun(canvas, 0, inset, kRunRight, w, colour);
    drawPixelRun(canvas, 0, h - 1 - inset, kRunRight, w, colour);
    drawPixelRun(canvas, inset, 0, kRunDown, h, colour);
    drawPixelRun(canvas, w - 1 - inset, 0, kRunDown, h, colour);
}

} // namespace

void drawTitleBarGlyph(PixelCanvas& canvas, TitleBarGlyph glyph, double scale, RgbColour colour) {
    switch (glyph) {
    case TitleBarGlyph::kMinimise:
        drawBar(canvas, scale, colour);
        break;
    case TitleBarGlyph::kBack:
        drawBar(canvas, scale, colour);
        drawArrowHead(canvas, scale, colour);
        break;
    case TitleBarGlyph::kClose:
        drawCross(canvas, scale, colour);
        break;
    }
}

void drawSpecialButtonFace(PixelCanvas& canvas, RgbColour face, bool hoverBorder, RgbColour borderColour,
                           bool framed, RgbColour frameColour, double scale) {
    fillCanvas(canvas, face);
    if (hoverBorder) {
        const int32_t thickness = roundLength(5 * scale);
        for (int32_t i = 0; i < thickness; ++i)
            drawFrame(canvas, i, borderColour);
    }
    if (framed)
        drawFrame(canvas, 0, frameColour);
}
