#include "controls/pixels/ProgressSkin.h"

#include <gtest/gtest.h>

#include "tests/controls/pixels/PixelTestSupport.h"

namespace {

TEST(ProgressSkin, RangeAndValueAreClamped) {
    EXPECT_EQ(progressRange(0), 100);
    EXPECT_EQ(progressRange(-5), 100);
    EXPECT_EQ(progressRange(7), 7);
    EXPECT_EQ(clampProgressValue(150, 100), 100);
    EXPECT_EQ(clampProgressValue(-20, 100), 0);
    EXPECT_EQ(specialProgressFill(50, 100, 200), 100);
    EXPECT_EQ(specialProgressFill(500, 100, 200), 200);
    EXPECT_EQ(specialProgressFill(-1, 100, 200), 0);
    EXPECT_EQ(specialProgressFill(50, 100, -40), 0);  // a negative width fills nothing
    // W 200, r 4: 200 - 8 - 6 = 186 fillable pixels.
    EXPECT_EQ(customProgressFill(50, 100, 200, 4), 93);
    EXPECT_EQ(customProgressFill(50, 100, 10, 4), 0);
}

TEST(ProgressSkin, PiecesCoverTheBarFromEdgeToEdge) {
    const int32_t w = 200, h = 20, r = 4;
    for (int32_t f : {0, 1, 2, 93, 186}) {
        int32_t covered = 0;
        for (const SkinPiece& piece : progressPieces(w, h, r, f))
            covered = std::max(covered, piece.targetX + piece.width);
        EXPECT_EQ(covered, w) << f;
    }
    EXPECT_EQ(progressPieces(w, h, r, 1).size(), 1u);  // too little fill shows only the track
    EXPECT_EQ(progressPieces(w, h, r, 2).size(), 6u);
}

TEST(ProgressSkin, TheSkinHasTheTrackAboveAndTheFillBelow) {
    const ProgressSkinColours colours{{240, 240, 240}, {200, 200, 200}, {0, 120, 255}};
    TestCanvas skin(100, 40);
    buildProgressSkin(skin.canvas, colours, 4);
    EXPECT_EQ(canvasPixel(skin.canvas, 50, 10), colours.back);      // middle of the track
    EXPECT_EQ(canvasPixel(skin.canvas, 0, 0), colours.parent);       // outside the rounded corner
    EXPECT_EQ(canvasPixel(skin.canvas, 50, 20 + 4), colours.fore);  // first fill row: the full colour
    const RgbColour lastRow = canvasPixel(skin.canvas, 50, 40 - 4 - 2);
    EXPECT_LT(lastRow.blue, colours.fore.blue);  // shaded darker downwards
    EXPECT_EQ(canvasPixel(skin.canvas, 1, 30), canvasPixel(skin.canvas, 1, 10));  // the ends stay track

    TestCanvas tooSmall(6, 4);  // no room for the radius: plain halves, nothing outside
    buildProgressSkin(tooSmall.canvas, colours, 4);
    EXPECT_EQ(canvasPixel(tooSmall.canvas, 3, 0), colours.back);
    EXPECT_EQ(canvasPixel(tooSmall.canvas, 3, 3), colours.fore);
}

} // namespace
