#include "gui/ScaledFonts.h"

#include <gtest/gtest.h>
#include <wx/settings.h>

#include "gui/scale/DisplayScale.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class ScaledFonts : public GuiTest {};

TEST_F(ScaledFonts, TheDefaultFontAt96DpiNeedsNoScaling) {
    measureDisplayScale();
    EXPECT_TRUE(isDisplayScaleMeasured());
    EXPECT_TRUE(referenceFont().IsOk());
    // The virtual screen's default face draws the sample narrower than 474 pixels: at most 2.0, never below 1.
    EXPECT_GE(guiScale(), 1.0);
    EXPECT_LT(guiScale(), 2.0);
    EXPECT_GT(fontScale(), 0.5);
    const double measuredGui = guiScale(), measuredFont = fontScale();
    measureDisplayScale();  // once only
    EXPECT_EQ(guiScale(), measuredGui);
    EXPECT_EQ(fontScale(), measuredFont);
}

TEST_F(ScaledFonts, AReferenceFontThatMeasuresNothingGivesFactorsOfOne) {
    measureDisplayScaleWith(wxFont());  // no font: no width, no division by zero
    EXPECT_DOUBLE_EQ(guiScale(), 1.0);
    EXPECT_DOUBLE_EQ(fontScale(), 1.0);
}

TEST_F(ScaledFonts, ScaledFontsFollowSizeAndWeightCodes) {
    const wxFont reference = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    measureDisplayScaleWith(reference);
    setDisplayScale(1.0, 1.0);
    const wxFont unchanged = makeScaledFont(-1, 0);
    EXPECT_EQ(unchanged, referenceFont());
    const struct {
        int32_t code;
        wxFontWeight weight;
    } weights[] = {{1, wxFONTWEIGHT_NORMAL}, {2, wxFONTWEIGHT_LIGHT}, {3, wxFONTWEIGHT_BOLD}, {9, wxFONTWEIGHT_NORMAL}};
    for (const auto& w : weights)
        EXPECT_EQ(makeScaledFont(-1, w.code).GetWeight(), w.weight) << w.code;
    // The toolkit reports pixel heights back through its point sizes, a pixel off at times.
    EXPECT_NEAR(makeScaledFont(16, 0).GetPixelSize().y, 16, 1);
    setDisplayScale(1.0, 1.5);
    EXPECT_NEAR(makeScaledFont(16, 0).GetPixelSize().y, 24, 1);
    EXPECT_EQ(makeScaledFont(16, 0).GetFaceName(), reference.GetFaceName());
}

} // namespace
