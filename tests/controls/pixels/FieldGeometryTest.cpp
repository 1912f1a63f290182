/*
 * Checks the arithmetic that turns the layout values of a field into pixels on the page. Most
 * tests run at 150 %, so a value that missed its scaling shows up as a wrong number. Sizes,
 * positions and label offsets are tested apart, and the column split at the end runs without the
 * fixture.
 */
#include "controls/pixels/FieldGeometry.h"

#include <gtest/gtest.h>

#include "gui/scale/DisplayScale.h"

namespace {

ElementLayout layoutOf(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t hAlign = 0,
                       uint32_t vAlign = 0) {
    ElementLayout layout;
    layout.x = x;
    layout.y = y;
    layout.width = width;
    layout.height = height;
    layout.horizontalAlignment = hAlign;
    layout.verticalAlignment = vAlign;
    return layout;
}

class FieldGeometry : public ::testing::Test {
protected:
    // The scale outlives a single test, so TearDown puts 1.0 back; otherwise later tests would
    // compute with 150 %.
    void SetUp() override { setDisplayScale(1.5, 1.0); }
    void TearDown() override { setDisplayScale(1.0, 1.0); }
};

TEST_F(FieldGeometry, WidthsSpanToTheEdgeOrEndInsideIt) {
    struct Case {
        int32_t width;
        int32_t expected;
    };
    // Page 600 wide, field in column 30; scaleLength(16) is 24 at 150 %.
    const Case cases[] = {{0, 600 - 30 - 24}, {-1, 600 - 30 - 24}, {-50, 600 - 30 - 75}, {100, 150}};
    // Widths 0 and -1 both reach to the edge less the default margin: 600 - 30 - 24 = 546. A width
    // of -50 ends 50 units, or 75 pixels, before the edge: 495.
    for (const Case& c : cases) {
        EXPECT_EQ(fieldSize(layoutOf(0, 0, c.width, -1), 30, 600).width, c.expected) << c.width;
    }
}

TEST_F(FieldGeometry, HeightAndAlignPositionAreScaledOnlyWhenGiven) {
    // A height of -1 is a marker and must come through unscaled, not as -2 or -1.5 rounded.
    ElementLayout layout = layoutOf(0, 0, 10, -1);
    EXPECT_EQ(fieldSize(layout, 0, 600).height, -1);
    EXPECT_EQ(fieldSize(layout, 0, 600).alignPositionX, 0);
    layout.height = 20;
    layout.extra = 40;
    EXPECT_EQ(fieldSize(layout, 0, 600).height, 30);
    EXPECT_EQ(fieldSize(layout, 0, 600).alignPositionX, 60);
}

TEST_F(FieldGeometry, RecordPlacementCountsFromTheRightAndBottomEdges) {
    // Both are read and written by placeField: a coordinate of 0 leaves the caller's value as it
    // was, so each call here builds on the one before.
    int column = 7, row = 9;
    placeField(layoutOf(20, 0, 0, 0, kAlignFromRight), 600, 400, column, row);
    EXPECT_EQ(column, 600 - 30);
    EXPECT_EQ(row, 9);  // no y given: the running row stands
    placeField(layoutOf(0, 10, 0, 0, 0, kAlignFromBottom), 600, 400, column, row);
    EXPECT_EQ(column, 570);
    EXPECT_EQ(row, 400 - 15);
    placeField(layoutOf(10, 10, 0, 0), 600, 400, column, row);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(row, 15);
}

TEST_F(FieldGeometry, LabelsDropBesideTallerControlsOnly) {
    // The label moves down by half the difference, (30 - 20) / 2 = 5; a control lower than the
    // label gives 0, not a negative offset.
    EXPECT_EQ(labelDrop(30, 20), 5);
    EXPECT_EQ(labelDrop(15, 20), 0);
}

} // namespace

namespace {

TEST(FieldColumns, TheLeftColumnTakesTwoFifthsLessHalfTheSpacing) {
    // Two fifths of 500 are 200, less 4 is 196; the right column gets the rest, 500 - 196 - 8 =
    // 296.
    const FieldColumns columns = fieldColumns(500, 8);
    EXPECT_EQ(columns.left, 196);
    EXPECT_EQ(columns.right, 296);
}

} // namespace
