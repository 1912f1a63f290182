/*
 * Checks the native check box and radio button through the shared wxSettableControl interface, and
 * the custom radio button together with its separate coloured label. The controls are built on the
 * page that GuiTest supplies and read back by their values or from captured pictures. The label
 * tests pin how the custom radio keeps its label in step with itself: position, enabled look,
 * tooltip, and a click that selects the radio.
 */
#include "controls/NativeChoiceControls.h"

#include <gtest/gtest.h>

#include <wx/tooltip.h>

#include "controls/CustomStaticText.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class NativeChoiceControls : public GuiTest {};

TEST_F(NativeChoiceControls, NativeKindsSetAndGetThroughTheInterface) {
    wxSettableControl* box = new wxNativeCheckBox(page(), 200, "Desktop icon", wxPoint(10, 10), wxDefaultSize, 0);
    wxSettableControl* radio = new wxNativeRadioButton(page(), 201, "Typical", wxPoint(10, 40), wxDefaultSize, wxRB_GROUP);
    const wxImage before = capture(*box->GetControl());
    box->SetValue(true);
    radio->SetValue(true);
    EXPECT_TRUE(box->GetValue());
    EXPECT_TRUE(radio->GetValue());
    const wxImage checked = capture(*box->GetControl());
    addToSheet("wxNativeCheckBox", "unchecked (screen)", before);
    addToSheet("wxNativeCheckBox", "checked (screen)", checked);
    addToSheet("wxNativeRadioButton", "checked (screen)", capture(*radio->GetControl()));
    // Inequality is enough here, because a theme may draw the checked box with more or less ink
    // than the empty one.
    EXPECT_NE(countInk(checked, rgbOf(kPageColour)), countInk(before, rgbOf(kPageColour)));  // the tick shows
    box->SetValue(false);
    EXPECT_FALSE(box->GetValue());
}

TEST_F(NativeChoiceControls, TheCustomRadioSizesItselfAroundItsColouredLabel) {
    auto* radio = new wxCustomRadioButton(page(), page(), 202, "Custom installation", wxPoint(10, 70),
                                          wxSize(-1, -1), wxRB_GROUP, wxColour(200, 0, 0), 0xff808080u);
    ASSERT_NE(radio->labelText, nullptr);
    const wxSize text = page()->GetTextExtent("Custom installation");
    EXPECT_EQ(radio->GetSize().x, radio->textOffset.x + 3 + text.x);  // radio, 2 gaps of R(3), text
    EXPECT_EQ(radio->labelText->GetPosition(), radio->GetPosition() + radio->textOffset);
    EXPECT_EQ(rgbOf(radio->labelText->GetForegroundColour()), (Rgb{200, 0, 0}));
    // The label is positioned in the page's coordinates, like the radio itself, so it does not
    // follow by itself; Move has to carry it along at the same offset.
    radio->Move(30, 120);
    EXPECT_EQ(radio->labelText->GetPosition(), wxPoint(30, 120) + radio->textOffset);
    addToSheet("wxCustomRadioButton", "red label (screen)", capture(*page()).GetSubImage(wxRect(30, 120, 220, 30)));
}

TEST_F(NativeChoiceControls, AClickOnTheLabelSelectsOnlyWhenEnabled) {
    // This button opens the group and is selected first. The custom radio, built without
    // wxRB_GROUP, joins that group and starts unselected, so its value can only become true
    // through the label.
    auto* other = new wxNativeRadioButton(page(), 201, "Typical", wxPoint(10, 40), wxDefaultSize, wxRB_GROUP);
    other->SetValue(true);
    auto* radio = new wxCustomRadioButton(page(), page(), 202, "Custom", wxPoint(10, 70), wxSize(-1, -1), 0,
                                          wxNullColour, 0xff808080u);
    int events = 0;
    // Command events travel up to the parent window, so a handler on the page sees them. The id
    // test keeps events of the other button out of the count.
    page()->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() == 202)
            ++events;
    });
    radio->Enable(false);
    EXPECT_FALSE(radio->labelText->isEnabledLook);
    releaseLeft(*radio->labelText);
    EXPECT_FALSE(radio->GetValue());
    EXPECT_EQ(events, 0);
    radio->Enable(true);
    releaseLeft(*radio->labelText);
    EXPECT_TRUE(radio->GetValue());
    EXPECT_EQ(events, 1);
    radio->SetToolTipText("Choose the parts");
    ASSERT_NE(radio->labelText->GetToolTip(), nullptr);
    EXPECT_EQ(radio->labelText->GetToolTip()->GetTip(), "Choose the parts");
}

} // namespace
