/*
 * Checks the label that swaps its text colour while disabled and puts the earlier one back when
 * enabled. The first argument of createStaticText chooses between this class and the plain one;
 * both carry the same window name, so only the type tells them apart.
 */
#include "controls/CustomStaticText.h"

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class CustomStaticText : public GuiTest {};

TEST_F(CustomStaticText, ADisabledLabelShowsItsColourAndGetsItsOwnBack) {
    auto* label = static_cast<wxCustomStaticText*>(
        createStaticText(true, page(), 600, "Destination folder", wxPoint(10, 10), wxDefaultSize, 0, 0xff0000c0u));
    label->SetForegroundColour(wxColour(0, 0, 0));
    label->Enable(false);
    EXPECT_EQ(rgbOf(label->GetForegroundColour()), (Rgb{0xc0, 0, 0}));
    const wxImage disabled = capture(*label);
    addToSheet("wxCustomStaticText", "disabled (screen)", disabled);
    EXPECT_GT(countColour(disabled, Rgb{0xc0, 0, 0}, 50), 10);
    // Saving again here would store the red of the disabled state, and enabling would then leave
    // the label red.
    label->Enable(false);  // again: the saved colour stays
    label->SetForegroundColour(wxColour(0, 90, 0));  // set while disabled: replaced on enabling
    label->Enable(true);
    // Black is the colour from before the first disabling; the green set in between is lost.
    EXPECT_EQ(rgbOf(label->GetForegroundColour()), (Rgb{0, 0, 0}));
    addToSheet("wxCustomStaticText", "enabled (screen)", capture(*label));

    wxStaticText* plain = createStaticText(false, page(), 601, "Plain", wxPoint(10, 40), wxDefaultSize, 0, 0);
    EXPECT_EQ(dynamic_cast<wxCustomStaticText*>(plain), nullptr);
    EXPECT_EQ(plain->GetName(), "staticText");
    EXPECT_EQ(label->GetName(), "staticText");
}

} // namespace
