/*
 * Drives the native, custom and special progress bars through their common interface and then
 * looks at the pixels each one paints. The drawn bars are painted by renderBar into a bitmap,
 * which makes their colours exact, while the native gauge can only be captured from the screen.
 * For the custom bar the tests also count skinBuilds, since its skin is to be built once and
 * reused until a colour changes.
 */
#include "controls/ProgressBars.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class ProgressBars : public GuiTest {};

// Paints the bar over black at its client size, so whatever Render leaves untouched would stay
// black in the result.
wxImage renderBar(wxCustomProgressBar& bar) {
    const wxSize size = bar.GetClientSize();
    // A bitmap needs at least one pixel each way, and a bar of size 0 x 0 has to be renderable
    // too.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        bar.Render(dc);
        // The bitmap must be released from the DC before it is read, which is also why the DC has
        // its own scope.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

TEST_F(ProgressBars, RangeAndValueAreClampedOnEveryKind) {
    auto* native = new NativeWxProgressBar(page(), 300, 0, wxPoint(10, 10), wxSize(200, 20), wxGA_HORIZONTAL);
    auto* custom = new wxCustomProgressBar(page(), 301, 0, wxPoint(10, 40), wxSize(200, 20), 0, 4);
    auto* special = new wxSpecialProgressBar(page(), 302, 0, wxPoint(10, 70), wxSize(200, 20), 0, 4, 0xffc0c0c0u,
                                             0xff00a000u);
    // All three bars are created with range 0, which is replaced by 100. A negative range falls
    // back to 100 as well, and values are held between 0 and the range: 150 becomes 100, -20
    // becomes 0, and 12 with range 10 becomes 10.
    for (ProgressBarInterface* bar : std::initializer_list<ProgressBarInterface*>{native, custom, special}) {
        EXPECT_EQ(bar->GetRange(), 100);
        bar->SetValue(150);
        EXPECT_EQ(bar->GetValue(), 100);
        bar->SetValue(-20);
        EXPECT_EQ(bar->GetValue(), 0);
        bar->SetRange(-3);
        EXPECT_EQ(bar->GetRange(), 100);
        bar->SetRange(10);
        bar->SetValue(12);
        EXPECT_EQ(bar->GetValue(), 10);
    }
}

TEST_F(ProgressBars, ANegativeSizeIsTakenAsEmpty) {
    auto* custom = new wxCustomProgressBar(page(), 301, 100, wxPoint(10, 40), wxSize(-50, -8), 0, 4);
    EXPECT_EQ(custom->barSize, wxSize(0, 0));
    // A value above 0 makes the bar compute a fill for a width of 0, the case most likely to go
    // wrong while drawing.
    custom->SetValue(50);
    const wxImage image = renderBar(*custom);  // draws nothing, fails nothing
    EXPECT_TRUE(image.IsOk());
    auto* native = new NativeWxProgressBar(page(), 300, 100, wxPoint(10, 10), wxSize(-5, -5), wxGA_HORIZONTAL);
    native->SetValue(30);
    EXPECT_EQ(native->GetValue(), 30);
}

TEST_F(ProgressBars, TheSpecialBarFillsItsShareWithTheSecondColour) {
    auto* bar = new wxSpecialProgressBar(page(), 302, 100, wxPoint(10, 70), wxSize(200, 14), 0, 4, 0xffc0c0c0u,
                                         0xff00a000u);
    const Rgb back{0xc0, 0xc0, 0xc0}, fore{0, 0xa0, 0};
    for (int value : {0, 50, 100}) {
        bar->SetValue(value);
        const wxImage image = renderBar(*bar);
        addToSheet("wxSpecialProgressBar", std::to_string(value) + " %", image);
        // One row at half height is counted with tolerance 0. With 200 pixels for a range of 100
        // each unit is 2 pixels wide: at 50 the row has 100 pixels of the second colour and 100 of
        // the first, with no blended pixel between them.
        EXPECT_EQ(countColour(image, fore, 0, wxRect(0, 7, 200, 1)), value * 2) << value;
        EXPECT_EQ(countColour(image, back, 0, wxRect(0, 7, 200, 1)), 200 - value * 2) << value;
    }
}

TEST_F(ProgressBars, TheCustomBarShowsTrackAndFillFromItsSkin) {
    auto* bar = new wxCustomProgressBar(page(), 301, 100, wxPoint(10, 40), wxSize(240, 20), 0, 4);
    // The colours are set before the first paint, so that a single skin build covers them.
    bar->SetBackgroundColour(wxColour(200, 200, 200));
    bar->SetForegroundColour(wxColour(40, 120, 230));
    const Rgb track{200, 200, 200}, fill{40, 120, 230};
    const wxImage empty = renderBar(*bar);  // value 0: the track only
    EXPECT_EQ(bar->skinBuilds, 1);
    EXPECT_EQ(countColour(empty, fill, 0), 0);
    EXPECT_EQ(pixel(empty, 120, 10), track);
    bar->SetValue(50);
    const wxImage half = renderBar(*bar);
    bar->SetValue(100);
    const wxImage full = renderBar(*bar);
    EXPECT_EQ(bar->skinBuilds, 1);  // the same size and colours reuse the skin
    addToSheet("wxCustomProgressBar", "0 %", empty);
    addToSheet("wxCustomProgressBar", "50 %", half);
    addToSheet("wxCustomProgressBar", "100 %", full);
    // Fillable 240 - 8 - 6 = 226 pixels; at 50 % the fill's first row ends near x = 6 + 113.
    EXPECT_EQ(pixel(half, 60, 4), fill);
    // x = 180 lies well beyond the half fill, so the track still shows.
    EXPECT_EQ(pixel(half, 180, 10), track);
    // The full fill ends near 6 + 226 = 232, so x = 230 lies just inside it.
    EXPECT_EQ(pixel(full, 230, 4), fill);
    // renderBar cleared the bitmap to black, so the page colour in the corner proves that Render
    // paints the surroundings itself.
    EXPECT_EQ(pixel(half, 0, 0), rgbOf(kPageColour));  // outside the rounded corner

    bar->SetBackgroundColour(wxColour(180, 180, 180));  // a new colour: one rebuild at the next paint
    renderBar(*bar);
    // The second paint must find the rebuilt skin and reuse it, which keeps the count at 2 instead
    // of 3.
    renderBar(*bar);
    EXPECT_EQ(bar->skinBuilds, 2);
}

TEST_F(ProgressBars, TheNativeGaugeIsShown) {
    auto* native = new NativeWxProgressBar(page(), 300, 100, wxPoint(10, 10), wxSize(240, 16), wxGA_HORIZONTAL);
    native->SetValue(60);
    const wxImage shown = capture(*native);
    addToSheet("NativeWxProgressBar", "60 % (screen)", shown);
    const Rgb themeBlue{53, 132, 228};  // the theme's fill
    // 60 % of 240 is 144, so the fill is looked for left of 130 and must be absent right of 160.
    // The space between leaves room for the theme's borders, and the tolerance of 40 for its
    // shading.
    EXPECT_GT(countColour(shown, themeBlue, 40, wxRect(0, 0, 130, 16)), 0);
    EXPECT_EQ(countColour(shown, themeBlue, 40, wxRect(160, 0, 80, 16)), 0);
}

} // namespace
