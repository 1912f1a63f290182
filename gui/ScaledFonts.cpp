/*
 * Measures the display scale from the width of a sample line and makes fonts from one stored
 * reference font. Measuring uses makeScaledFont itself, so the reference must be stored and the
 * factors reset before the sample is drawn.
 */
#include "gui/ScaledFonts.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "gui/scale/DisplayScale.h"

namespace {

wxFont& storedReferenceFont() {
    static wxFont font;
    return font;
}

int32_t sampleWidth(wxMemoryDC& dc, const wxFont& font) {
    // A font that is not valid counts as width 0 and never reaches the device context.
    if (!font.IsOk())
        return 0;
    dc.SetFont(font);
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(wxString::FromUTF8(kScaleSampleText), &width, &height);
    return int32_t(width);
}

} // namespace

const wxFont& referenceFont() {
    return storedReferenceFont();
}

void measureDisplayScale() {
    if (isDisplayScaleMeasured())
        return;
    measureDisplayScaleWith(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

void measureDisplayScaleWith(const wxFont& reference) {
    storedReferenceFont() = reference;
    // Factors left from an earlier measurement would otherwise enlarge the 16 pixel sample font
    // and distort the new result.
    setDisplayScale(1.0, 1.0);
    wxBitmap canvas(512, 512);
    wxMemoryDC dc(canvas);
    const double font = fontScaleFromSampleWidth(sampleWidth(dc, makeScaledFont(16, 1)));
    const double gui = guiScaleFromSampleWidth(sampleWidth(dc, reference));
    dc.SelectObject(wxNullBitmap);
    // The font factor is relative to the interface factor, so their product is stored.
    setDisplayScale(gui, font * gui);
    markDisplayScaleMeasured();
}

wxFont makeScaledFont(int32_t size, int32_t weightCode) {
    wxFont font = referenceFont();
    if (!font.IsOk())
        return font;
    if (size != -1)
        font.SetPixelSize(wxSize(0, scaleFontSize(size)));
    switch (weightCode) {
    case 0:
        break;
    case 2:
        font.SetWeight(wxFONTWEIGHT_LIGHT);
        break;
    case 3:
        font.SetWeight(wxFONTWEIGHT_BOLD);
        break;
    default:
        font.SetWeight(wxFONTWEIGHT_NORMAL);
        break;
    }
    return font;
}
