#include "controls/DrawnChoiceControls.h"

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

// Unchecked: white face, dark outline and text; checked: blue face, blue text; halo light blue, mark white.
const uint32_t kOffPair[2] = {0xffffffffu, 0xff404040u};
const uint32_t kOnPair[2] = {0xffd87a3cu, 0xff803010u};
const uint32_t kHalo = 0xfff0d8c8u;
const uint32_t kMark = 0xffffffffu;
const Rgb kBlue{0x3c, 0x7a, 0xd8};
const Rgb kHaloColour{0xc8, 0xd8, 0xf0};

class DrawnChoiceControls : public GuiTest {
protected:
    wxSpecialCheckBox* checkBox(const wxString& label = "Create a desktop icon") {
        return new wxSpecialCheckBox(page(), 200, label, wxPoint(10, 10), wxSize(260, 36), kOffPair, kOnPair, 0, 0,
                                     nullptr, kHalo, kMark);
    }
    wxSpecialRadioButton* radio(const wxString& label = "Typical") {
        return new wxSpecialRadioButton(page(), 201, label, wxPoint(10, 60), wxSize(200, 30), kOffPair, kOnPair, 0, 0,
                                        nullptr, kHalo, kMark, 12, 8, 3);
    }
};

TEST_F(DrawnChoiceControls, TheCheckBoxShowsEveryState) {
    wxSpecialCheckBox* box = checkBox();
    const wxImage unchecked = render(*box);
    hover(*box, true);
    const wxImage hovered = render(*box);
    box->SetValue(true);
    const wxImage checkedHovered = render(*box);
    hover(*box, false);
    const wxImage checked = render(*box);
    box->Enable(false);
    const wxImage checkedDisabled = render(*box);
    box->SetValue(false);
    const wxImage disabled = render(*box);
    for (auto [caption, image] : {std::pair{"unchecked", &unchecked}, {"hover", &hovered}, {"checked", &checked},
                                  {"checked, hover", &checkedHovered}, {"checked, disabled", &checkedDisabled},
                                  {"disabled", &disabled}})
        addToSheet("wxSpecialCheckBox", caption, *image);

    // At scale 1.0 and H = 36 the box is 20 x 20 inside a 32-pixel halo square: corner (6, 8).
    EXPECT_EQ(pixel(unchecked, 16, 18), (Rgb{255, 255, 255}));  // white face inside
    EXPECT_LT(pixel(unchecked, 6, 18).red, 150);                 // the outline
    EXPECT_EQ(pixel(unchecked, 2, 18), rgbOf(kPageColour));
    EXPECT_EQ(pixel(hovered, 2, 18), kHaloColour);               // the halo around the box
    EXPECT_EQ(countColour(unchecked, kBlue, 8), 0);
    EXPECT_GT(countColour(checked, kBlue, 8), 200);              // the checked face
    EXPECT_GT(countColour(checked, Rgb{255, 255, 255}, 40, wxRect(6, 8, 20, 20)), 12);  // the tick
    EXPECT_EQ(pixel(checked, 2, 18), rgbOf(kPageColour));
    EXPECT_EQ(pixel(checkedHovered, 2, 18), kHaloColour);
    // Text from x = 36: dark when unchecked, blue when checked.
    EXPECT_GT(countColour(unchecked, Rgb{0x40, 0x40, 0x40}, 40, wxRect(36, 0, 224, 36)), 30);
    EXPECT_GT(countColour(checked, Rgb{0x10, 0x30, 0x80}, 40, wxRect(36, 0, 224, 36)), 30);
    EXPECT_EQ(countInk(checked, rgbOf(kPageColour), wxRect(28, 0, 7, 36)), 0);
    // Disabled: everything at 20 % over the page; no halo even while hovered.
    EXPECT_EQ(countColour(checkedDisabled, kBlue, 8), 0);
    EXPECT_GT(countColour(checkedDisabled, Rgb{197, 210, 229}, 3), 100);  // blue at 20 %
    EXPECT_GT(countColour(disabled, Rgb{197, 191, 188}, 20, wxRect(36, 0, 224, 36)), 0);
}

TEST_F(DrawnChoiceControls, ClickingTheCheckBoxTogglesItAndSendsOneEvent) {
    wxSpecialCheckBox* box = checkBox();
    int events = 0;
    page()->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& event) {
        ++events;
        EXPECT_EQ(event.GetId(), 200);
    });
    releaseLeft(*box);
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(events, 1);
    releaseLeft(*box);
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(events, 2);
    pressKey(*box, WXK_SPACE);  // no keyboard input
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(events, 2);
    EXPECT_EQ(box->GetControl(), box);
}

TEST_F(DrawnChoiceControls, TheRadioButtonShowsEveryStateAndLeavesTheSelectionToItsOwner) {
    wxSpecialRadioButton* button = radio();
    EXPECT_EQ(button->ringRadius, 8);
    const wxImage unchecked = render(*button);
    hover(*button, true);
    const wxImage hovered = render(*button);
    hover(*button, false);
    int events = 0;
    page()->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { ++events; });
    releaseLeft(*button);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(button->GetValue());  // the field sets the selection
    button->SetValue(true);
    releaseLeft(*button);
    EXPECT_EQ(events, 1);  // a click on the checked radio does nothing
    const wxImage checked = render(*button);
    button->Enable(false);
    const wxImage checkedDisabled = render(*button);
    for (auto [caption, image] : {std::pair{"unchecked", &unchecked}, {"hover", &hovered}, {"checked", &checked},
                                  {"checked, disabled", &checkedDisabled}})
        addToSheet("wxSpecialRadioButton", caption, *image);

    // The circle sits at the left, centred at (15, 15): ring radius 8, dot 3, halo 12.
    EXPECT_EQ(pixel(unchecked, 15, 15), (Rgb{255, 255, 255}));
    EXPECT_LT(pixel(unchecked, 15, 7).red, 200);  // the one-pixel ring
    EXPECT_EQ(pixel(hovered, 15, 4), kHaloColour);
    EXPECT_EQ(pixel(checked, 15, 15), (Rgb{255, 255, 255}));  // the dot
    EXPECT_EQ(pixel(checked, 15, 10), kBlue);                  // the checked circle
    EXPECT_EQ(countColour(checkedDisabled, Rgb{197, 210, 229}, 2, wxRect(15, 10, 1, 1)), 1);  // blue at 20 %
    EXPECT_GT(countColour(checked, Rgb{0x10, 0x30, 0x80}, 40, wxRect(32, 0, 168, 30)), 20);  // text from x = 32
}

} // namespace
