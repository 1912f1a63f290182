/*
 * Checks the behaviour shared by the self-drawn controls, with wxDialogButton as the concrete
 * control: splitting labels, blending colours, and reacting to keys, mouse and focus. The
 * fixture's helper puts buttons on the test page; the tests then send them simulated input and
 * read their public state, or count the button events that arrive at the page. Whether mnemonics
 * are shown is one static flag for all controls, so a test that turns it on has to turn it off
 * again.
 */
#include "controls/CustomControl.h"

#include <gtest/gtest.h>

#include "controls/TextButtons.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class CustomControl : public GuiTest {
protected:
    // Passes no colour pairs, so these buttons use the toolkit's default colours. The page is
    // their parent and deletes them, so no test does.
    wxDialogButton* button(const wxString& label, int id = 100, wxPoint at = wxPoint(10, 10)) {
        return new wxDialogButton(page(), id, label, at, wxSize(120, 36), nullptr, nullptr, wxTAB_TRAVERSAL, 0,
                                  nullptr);
    }
};

// The character after the first "&" becomes the mnemonic and only that marker is removed from the
// shown text. "A&&B&C" therefore has the mnemonic "&", the rest "B&C" and shows "A&B&C". A
// trailing marker still counts as one, with an empty mnemonic. Without a marker the three parts
// stay empty and only the shown label is filled.
TEST_F(CustomControl, LabelsAreSplitAtTheFirstMarker) {
    const struct {
        const char* label;
        const char *before, *mnemonic, *after, *shown;
        bool hasMnemonic;
    } cases[] = {
        {"E&xit", "E", "x", "it", "Exit", true},
        {"Back", "", "", "", "Back", false},
        {"Save&", "Save", "", "", "Save", true},
        {"&Next", "", "N", "ext", "Next", true},
        {"A&&B&C", "A", "&", "B&C", "A&B&C", true},
    };
    for (const auto& c : cases) {
        wxDialogButton* control = button(c.label);
        EXPECT_EQ(control->labelBefore, c.before) << c.label;
        EXPECT_EQ(control->mnemonic, c.mnemonic) << c.label;
        EXPECT_EQ(control->labelAfter, c.after) << c.label;
        EXPECT_EQ(control->displayLabel, c.shown) << c.label;
        EXPECT_EQ(control->hasMnemonic, c.hasMnemonic) << c.label;
    }
    wxDialogButton* back = button("Back");
    back->SetLabel("Ne&xt");
    EXPECT_EQ(back->displayLabel, "Next");
    EXPECT_EQ(back->mnemonic, "x");
    EXPECT_FALSE(back->hasMnemonic);  // a later label never turns the underline on
}

// The top byte of a value is its opacity and the lowest byte is red, so 0xff0000ff is opaque red.
// The blend happens at construction, and the stored colours are already the mixed ones.
TEST_F(CustomControl, ColourValuesAreBlendedOverTheParentsBackground) {
    const uint32_t pairA[2] = {0x00ffffffu, 0xff0000ffu};
    const uint32_t pairB[2] = {0x80000000u, 0xff00ff00u};
    auto* control = new wxDialogButton(page(), 100, "x", wxPoint(0, 0), wxSize(50, 20), pairA, pairB, 0, 0, nullptr);
    EXPECT_EQ(rgbOf(control->coloursA[0]), rgbOf(kPageColour));  // no opacity: the background itself
    EXPECT_EQ(rgbOf(control->coloursA[1]), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbOf(control->coloursB[0]), (Rgb{115, 115, 115}));  // 232 x (1 - 128 / 255), truncated
    EXPECT_EQ(rgbOf(control->coloursB[1]), (Rgb{0, 255, 0}));
    EXPECT_FALSE(button("y")->coloursA[0].IsOk());  // no pair: the toolkit's default colour
    // The last argument is the weight of the first colour: white at 0.2 over black gives 255 x 0.2
    // = 51.
    EXPECT_EQ(rgbOf(mixColours(*wxWHITE, *wxBLACK, 0.2f)), (Rgb{51, 51, 51}));
}

// The release makes the click, not the press: the count goes from 2 to 3 only after releaseLeft,
// while the press just sets isPressed. The handler sits on the page, so the test also shows that
// the event reaches the parent with the button's id.
TEST_F(CustomControl, SpaceAndALeftReleaseSendOneButtonEventToTheParent) {
    wxDialogButton* control = button("&Go", 123);
    int clicks = 0, lastId = 0;
    page()->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++clicks;
        lastId = event.GetId();
    });
    pressKey(*control, WXK_SPACE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastId, 123);
    releaseLeft(*control);  // also without a press on it first
    EXPECT_EQ(clicks, 2);
    pressLeft(*control);
    EXPECT_TRUE(control->isPressed);
    releaseLeft(*control);
    EXPECT_FALSE(control->isPressed);
    EXPECT_EQ(clicks, 3);
    pressKey(*control, WXK_RETURN);  // passed on, no click
    EXPECT_EQ(clicks, 3);
}

TEST_F(CustomControl, FlagsFollowFocusHoverAndEnable) {
    wxDialogButton* control = button("Next");
    focus(*control, true);
    EXPECT_TRUE(control->hasFocus);
    focus(*control, false);
    EXPECT_FALSE(control->hasFocus);
    hover(*control, true);
    EXPECT_TRUE(control->isHovered);
    hover(*control, false);
    EXPECT_FALSE(control->isHovered);
    // The call answers false although the button was enabled before, so its result does not tell
    // whether the state changed.
    EXPECT_FALSE(control->Enable(false));
    EXPECT_FALSE(control->enabled);
    EXPECT_FALSE(control->IsEnabled());
}

// The last argument of pressKey stands for the Alt key. A key with Alt shows the mnemonics and one
// without hides them. Down moves to the next button and Left to the previous one.
TEST_F(CustomControl, AltShowsMnemonicsAndArrowsMoveTheFocus) {
    wxDialogButton* first = button("&One", 100, wxPoint(10, 10));
    wxDialogButton* second = button("&Two", 101, wxPoint(10, 60));
    pressKey(*first, 'O', true);
    EXPECT_TRUE(wxCustomControl::mnemonicsShown);
    pressKey(*first, 'O', false);
    EXPECT_FALSE(wxCustomControl::mnemonicsShown);
    first->SetFocus();
    // Pending events are handled before the next key, so that the focus has arrived where the
    // arrow starts from.
    settle();
    pressKey(*first, WXK_DOWN);
    settle();
    EXPECT_EQ(wxWindow::FindFocus(), second);
    pressKey(*second, WXK_LEFT);
    settle();
    EXPECT_EQ(wxWindow::FindFocus(), first);
}

} // namespace
