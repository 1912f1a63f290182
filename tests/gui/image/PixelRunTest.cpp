/*
 * Draws runs of pixels on a blank 5 x 3 canvas and compares the result as text, one line per row.
 * The cases combine direction flags with starts outside the canvas and counts that run past its
 * edge.
 */
#include "gui/image/PixelRun.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The canvas as rows of '#' (set) and '.' (background).
std::string picture(const PixelCanvas& canvas) {
    std::string rows;
    for (int32_t y = 0; y < canvas.height; ++y) {
        // Red alone tells ink from background, because the tests draw white on black.
        for (int32_t x = 0; x < canvas.width; ++x)
            rows += canvasPixel(canvas, x, y).red ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

TEST(PixelRun, RunsStepByTheirDirectionAndAreClippedToTheCanvas) {
    const RgbColour ink{255, 255, 255};
    // The run from (-2, 0) going right and down visits (-2, 0), (-1, 1), (0, 2), (1, 3) and (2,
    // 4); only (0, 2) is on the canvas.
    const struct {
        int32_t x, y;
        uint32_t direction;
        int32_t count;
        const char* expected;
    } cases[] = {
        {1, 1, kRunRight, 3, ".....\n.###.\n.....\n"},
        {4, 0, kRunLeft | kRunDown, 3, "....#\n...#.\n..#..\n"},
        {-2, 0, kRunRight | kRunDown, 5, ".....\n.....\n#....\n"},  // starts outside, enters
        {3, 1, kRunRight, INT_MAX, ".....\n...##\n.....\n"},      // a huge count stops at the edge
        {0, 2, kRunUp | kRunRight, 2, ".....\n.#...\n#....\n"},
        {9, 9, kRunDown, 4, ".....\n.....\n.....\n"},
        {2, 0, 0, 3, "..#..\n.....\n.....\n"},  // no direction: the same pixel
    };
    for (const auto& c : cases) {
        // Each case gets a fresh zeroed plane, which must outlive the canvas that points into it.
        std::vector<uint8_t> rgb(5 * 3 * 3, 0);
        PixelCanvas canvas{5, 3, rgb.data()};
        drawPixelRun(canvas, c.x, c.y, c.direction, c.count, ink);
        EXPECT_EQ(picture(canvas), c.expected) << c.x << "," << c.y << " dir " << c.direction;
    }
}

} // namespace
