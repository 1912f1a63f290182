// The pictures of the bitmap buttons, built from pixel runs: the glyphs of the title-bar buttons
// (minimise bar, back arrow, close cross) and the face of the special dialog button with its hover
// border and optional frame. Lengths follow the display scale s (R(x) = floor(x + 0.5)).
//
//   fillCanvas(canvas, background);
//   drawTitleBarGlyph(canvas, TitleBarGlyph::kClose, guiScale(), glyphColour);
#pragma once

#include "gui/image/PixelRun.h"

enum class TitleBarGlyph { kMinimise, kBack, kClose };

// The glyph centred in the canvas.
void drawTitleBarGlyph(PixelCanvas& canvas, TitleBarGlyph glyph, double scale, RgbColour colour);

// The face of a special dialog button: filled with `face`; with `hoverBorder`, a border R(5s) thick in
// `borderColour`; with `framed`, a one-pixel frame on the outermost pixels in `frameColour`.
void drawSpecialButtonFace(PixelCanvas& canvas, RgbColour face, bool hoverBorder, RgbColour borderColour,
                           bool framed, RgbColour frameColour, double scale);

// Odd or even thickness as the glyphs want it.
int32_t makeEven(int32_t value);
int32_t makeOdd(int32_t value);
