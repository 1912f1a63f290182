// Where a dialog field sits on its page: the width rewrite of the field factory (a width of 0 or -1 spans
// to the page edge less a margin, a negative one ends that far inside the edge), the explicit placement
// from a record's x and y (counted from the right or bottom edge for alignments 23 and 24), and how far a
// label drops to centre on a taller control. Lengths are description units passed through scaleLength.
//
//   FieldSize size = fieldSize(record.layout, x, pageWidth);
//   placeField(record.layout, pageWidth, pageHeight, column, row);
#pragma once

#include <cstdint>

#include "description/ElementLayout.h"

inline constexpr uint32_t kAlignFromRight = 23;
inline constexpr uint32_t kAlignFromBottom = 24;

struct FieldSize {
    int32_t width;
    int32_t height;              // -1 when not given
    int32_t alignPositionX;      // 0 when not given
};

// The factory's rewrite of the record's width, height and AlignPositionX for a field in column x.
FieldSize fieldSize(const ElementLayout& layout, int32_t x, int32_t pageWidth);
// The record's explicit column and row replace `column` and `row` where they are greater than 0.
void placeField(const ElementLayout& layout, int32_t pageWidth, int32_t pageHeight, int32_t& column,
                int32_t& row);
// The two columns of the read-only kinds (disk space, install parameter): left (2w)/5 - spacing/2, right
// the rest after the spacing.
struct FieldColumns {
    int32_t left;
    int32_t right;
};
FieldColumns fieldColumns(int32_t width, int32_t spacing);
// How far a label moves down beside a control taller than a line; never up.
int32_t labelDrop(int32_t controlHeight, int32_t lineHeight);
