/*
 * Draws the radio button picture unchecked and checked on a canvas in memory and probes single
 * pixels and colour bounds to see which shapes were painted.
 */
#include "controls/pixels/RadioPicture.h"

#include <gtest/gtest.h>

#include "tests/controls/pixels/PixelTestSupport.h"

namespace {

const RadioPictureColours kColours{{255, 255, 255}, {90, 90, 90}, {0, 100, 200}, {250, 250, 250}, {220, 220, 255}};

TEST(RadioPicture, UncheckedIsARingCheckedIsACircleWithADot) {
    // The picture is drawn at twice these radii, so the canvas has its centre at 2 x 12 = 24. Ten
    // rows below it lies inside the circle of radius 16 but off the dot; twenty rows below is past
    // the circle, in the halo.
    const RadioRadii radii{12, 8, 3};
    TestCanvas unchecked(2 * 60 + 1, 2 * 24 + 1);
    drawRadioPicture(unchecked.canvas, kColours, radii, false, false);
    const TestCanvas::Box ring = unchecked.box(kColours.ring);
    // The ring spans 33 pixels, columns 8 to 40.
    EXPECT_EQ(ring.width(), 2 * 17 - 1);  // radius 2 x 8 + 1 around the centre (24, 24)
    EXPECT_EQ(ring.left, 24 - 16);
    EXPECT_EQ(canvasPixel(unchecked.canvas, 24, 24), kColours.background);
    EXPECT_EQ(unchecked.box(kColours.halo).count, 0);

    TestCanvas checked(2 * 60 + 1, 2 * 24 + 1);
    drawRadioPicture(checked.canvas, kColours, radii, true, true);
    EXPECT_EQ(canvasPixel(checked.canvas, 24, 24), kColours.dot);
    EXPECT_EQ(canvasPixel(checked.canvas, 24, 24 + 10), kColours.checkedCircle);
    EXPECT_EQ(canvasPixel(checked.canvas, 24, 24 + 20), kColours.halo);
    EXPECT_EQ(checked.box(kColours.ring).count, 0);
}

} // namespace
