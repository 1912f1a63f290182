// The display scale of the graphical interface: every length of the installation description passes
// through guiScale and every font size (a pixel height) through fontScale. Both start at 1.0; the
// toolkit side measures the default interface font once (measureDisplayScale) and stores them here.
// This file holds the formulas, which need no toolkit.
//
//   int width = scaleLength(dialogWidth);        // floor(v x guiScale + 0.5)
//   int pixels = scaleFontSize(field.fontSize);
#pragma once

#include <cstdint>

double guiScale();
double fontScale();
bool isDisplayScaleMeasured();
// Stores the factors (the measurement does, and tests set a scale of their own).
void setDisplayScale(double gui, double font);
// Marks the scale measured: later measurements do nothing.
void markDisplayScaleMeasured();

// floor(x + 0.5): the rounding of every scaled length (R(x)).
int32_t roundLength(double x);
// floor(v x guiScale + 0.5), also for negative v.
int32_t scaleLength(int32_t v);
// floor(n x fontScale + 0.5).
int32_t scaleFontSize(int32_t n);

// The sample line whose width the measurement takes, and its widths at 100 %.
inline constexpr const char* kScaleSampleText = "The quick brown fox jumps over the lazy dog";
inline constexpr double kFontSampleWidth = 290.0;  // of a 16-pixel font
inline constexpr double kGuiSampleWidth = 237.0;   // of the default interface font

// 290 / w1 for the sample's width in a 16-pixel font of the reference face; 1.0 when there is no width
// (a font of size 0 measures nothing).
double fontScaleFromSampleWidth(int32_t sixteenPixelWidth);
// w2 / 237 for the sample's width in the reference font itself, never below 1.0.
double guiScaleFromSampleWidth(int32_t referenceWidth);
