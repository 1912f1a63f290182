// The measured side of the display scale: the platform's default interface font becomes the reference
// font of every font the pages make, and its sample-line widths give guiScale and fontScale
// (gui/scale/DisplayScale.h holds the factors and formulas).
//
//   measureDisplayScale();                      // once, before the first window
//   wxFont title = makeScaledFont(16, 3);       // 16 description pixels, bold
#pragma once

#include <cstdint>

#include <wx/font.h>

// Measures once; later calls do nothing.
void measureDisplayScale();
// The reference font: empty until measured, then the default interface font.
const wxFont& referenceFont();
// Measures with the given reference font (the measurement's work; tests give their own font).
void measureDisplayScaleWith(const wxFont& reference);
// A copy of the reference font whose pixel height is scaleFontSize(size) unless size is -1, and whose
// weight follows the weight code: 0 unchanged, 1 normal, 2 light, 3 bold, any other normal.
wxFont makeScaledFont(int32_t size, int32_t weightCode);
