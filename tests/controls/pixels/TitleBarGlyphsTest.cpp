/*
 * Draws the title bar glyphs and a button face on small canvases and measures the painted pixels.
 * Sizes are compared through the bounding box of the ink colour, and stroke widths and borders
 * through single pixels. Scaled lengths are rounded first and then made even where the glyph has
 * to be centred.
 */
#include "controls/pixels/TitleBarGlyphs.h"

#include <gtest/gtest.h>

#include "tests/controls/pixels/PixelTestSupport.h"

namespace {

// White, because a TestCanvas starts out black and box() finds the glyph by its colour alone.
constexpr RgbColour kInk{255, 255, 255};

TEST(TitleBarGlyphs, GlyphSizesFollowTheScale) {
    const struct {
        TitleBarGlyph glyph;
        double scale;
        int32_t width, height;
    } cases[] = {
        {TitleBarGlyph::kMinimise, 1.0, 22, 2},
        {TitleBarGlyph::kMinimise, 1.25, 28, 4},  // R(2.5) = 3, made even
        {TitleBarGlyph::kClose, 1.0, 18, 18},
        {TitleBarGlyph::kClose, 1.25, 24, 24},  // R(22.5) = 23, made even
        {TitleBarGlyph::kBack, 1.0, 23, 20},  // the head starts a pixel left of the shaft, 10 rows up and down
    };
    for (const auto& c : cases) {
        // The canvas keeps its size at both scales, so only the glyph may grow.
        TestCanvas picture(46, 40);
        drawTitleBarGlyph(picture.canvas, c.glyph, c.scale, kInk);
        const TestCanvas::Box box = picture.box(kInk);
        EXPECT_EQ(box.width(), c.width) << int(c.glyph) << " at " << c.scale;
        EXPECT_EQ(box.height(), c.height) << int(c.glyph) << " at " << c.scale;
    }
}

TEST(TitleBarGlyphs, TheMinimiseBarIsCentredAndTheCrossStrokesAreThreeWide) {
    TestCanvas bar(46, 40);
    drawTitleBarGlyph(bar.canvas, TitleBarGlyph::kMinimise, 1.0, kInk);
    const TestCanvas::Box box = bar.box(kInk);
    EXPECT_EQ(box.left, 46 / 2 - 11);
    EXPECT_EQ(box.top, 40 / 2 - 1);
    // 22 x 2 = 44 shows that the bar is solid; the box alone would not reveal gaps.
    EXPECT_EQ(box.count, 44);

    TestCanvas cross(46, 40);
    drawTitleBarGlyph(cross.canvas, TitleBarGlyph::kClose, 1.0, kInk);
    // The cross starts at row 20 - 9 = 11, so row 15 is its fifth. Limiting x to the left half
    // keeps the mirrored stroke out of the count.
    int32_t run = 0;  // across the first stroke on a row near the top
    for (int32_t x = 0; x < 46; ++x)
        run += canvasPixel(cross.canvas, x, 40 / 2 - 9 + 4) == kInk && x < 23 ? 1 : 0;
    EXPECT_EQ(run, 3);
}

TEST(TitleBarGlyphs, AFramedFaceInTheHoverStateHasTheBorderAndTheFrameOutside) {
    const RgbColour face{10, 20, 30}, border{200, 0, 0}, frame{0, 0, 200};
    TestCanvas picture(40, 20);
    drawSpecialButtonFace(picture.canvas, face, true, border, true, frame, 1.0);
    EXPECT_EQ(canvasPixel(picture.canvas, 0, 7), frame);
    EXPECT_EQ(canvasPixel(picture.canvas, 39, 19), frame);
    EXPECT_EQ(canvasPixel(picture.canvas, 1, 7), border);
    EXPECT_EQ(canvasPixel(picture.canvas, 4, 7), border);  // R(5) rows and columns, the outermost framed
    EXPECT_EQ(canvasPixel(picture.canvas, 5, 7), face);
    // Five border columns on each side leave 40 - 10 = 30. The frame takes the outermost of those
    // five and does not narrow the face further.
    EXPECT_EQ(picture.box(face).width(), 30);
}

} // namespace
