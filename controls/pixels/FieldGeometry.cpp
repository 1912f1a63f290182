#include "controls/pixels/FieldGeometry.h"

#include "gui/scale/DisplayScale.h"

FieldSize fieldSize(const ElementLayout& layout, int32_t x, int32_t pageWidth) {
    FieldSize size{layout.width, layout.height, static_cast<int32_t>(layout.extra)};
    if (layout.width < -1) {
        size.width = pageWidth - x + scaleLength(layout.width);
    } else if (layout.width > 0) {
        size.width = scaleLength(layout.width);
    } else {
        size.width = pageWidth - x - scaleLength(16);
    }
    if (layout.height > 0) size.height = scaleLength(layout.height);
    if (size.alignPositionX != 0) size.alignPositionX = scaleLength(size.alignPositionX);
    return size;
}

void placeField(const ElementLayout& layout, int32_t pageWidth, int32_t pageHeight, int32_t& column,
                int32_t& row) {
    if (layout.x > 0) {
        column = scaleLength(layout.x);
        if (layout.horizontalAlignment == kAlignFromRight) column = pageWidth - column;
    }
    if (layout.y > 0) {
        row = scaleLength(layout.y);
        if (layout.verticalAlignment == kAlignFromBottom) row = pageHeight - row;
    }
}

int32_t labelDrop(int32_t controlHeight, int32_t lineHeight) {
    return controlHeight > lineHeight ? (controlHeight - lineHeight) / 2 : 0;
}

FieldColumns fieldColumns(int32_t width, int32_t spacing) {
    const int32_t left = 2 * width / 5 - spacing / 2;
    return {left, width - spacing - left};
}
