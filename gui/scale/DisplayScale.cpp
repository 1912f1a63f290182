/*
 * Keeps one pair of scale factors for the whole process, rounds lengths and font sizes through
 * them, and derives such factors from measured text widths.
 */
#include "gui/scale/DisplayScale.h"

#include <cmath>

namespace {

// The process-wide factors; only the main thread reads and writes them.
struct DisplayScaleState {
    double gui = 1.0;
    double font = 1.0;
    bool measured = false;
};

DisplayScaleState& state() {
    static DisplayScaleState scale;
    return scale;
}

} // namespace

double guiScale() {
    return state().gui;
}

double fontScale() {
    return state().font;
}

bool isDisplayScaleMeasured() {
    return state().measured;
}

// Leaves the measured mark alone; that is set separately.
void setDisplayScale(double gui, double font) {
    state().gui = gui;
    state().font = font;
}

void markDisplayScaleMeasured() {
    state().measured = true;
}

int32_t roundLength(double x) {
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return int32_t(std::floor(x + 0.5));
}

int32_t scaleLength(int32_t v) {
    return roundLength(double(v) * guiScale());
}

int32_t scaleFontSize(int32_t n) {
    return roundLength(double(n) * fontScale());
}

double fontScaleFromSampleWidth(int32_t sixteenPixelWidth) {
    if (sixteenPixelWidth <= 0)
        return 1.0;
    // A sample 232 pixels wide gives 290 / 232 = 1.25.
    return kFontSampleWidth / double(sixteenPixelWidth);
}

double guiScaleFromSampleWidth(int32_t referenceWidth) {
    // The constant is 1 / 237: a width of 474 gives about 2.0, while 200 would give 0.84 and is
    // raised to 1.0.
    const double scale = double(referenceWidth) * 0.004219409282700422;
    return scale >= 1.0 ? scale : 1.0;
}
