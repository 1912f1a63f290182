/*
 * Puts the drawn text buttons through their states and checks the pixels: the dialog button, both
 * link buttons and the browse button. Most tests send pointer, focus or key events through the
 * helpers and then call render, which draws the present state into an image. States pile up within
 * a test until they are undone, so the order of the events is part of what is checked. The last
 * test compares render with a capture of the screen, which ties the other results to what the
 * paint handler shows.
 */
#include "controls/TextButtons.h"

#include <gtest/gtest.h>

#include "gui/scale/DisplayScale.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

// 0xAABBGGRR values: a blue hover fill and frame, white hover text, grey disabled text, red focus text.
const uint32_t kDisabledPair[2] = {0xff000000u, 0xff909090u};
// A pair holds the fill first and the text colour second.
const uint32_t kHoverPair[2] = {0xffd87a3cu, 0xffffffffu};
// The fill of kHoverPair with its bytes turned round: 0xffd87a3c has red 3c in the lowest byte,
// then green 7a and blue d8.
const Rgb kHoverFill{0x3c, 0x7a, 0xd8};
const Rgb kWhite{255, 255, 255};
const Rgb kDisabledText{0x90, 0x90, 0x90};

class TextButtons : public GuiTest {
protected:
    // Builds the button most tests use. Its face of 250 differs from the page and from white, so
    // face, hover text and surroundings can be told apart.
    wxDialogButton* dialogButton(const wxString& label) {
        auto* button = new wxDialogButton(page(), 100, label, wxPoint(10, 10), wxSize(120, 36), kDisabledPair,
                                          kHoverPair, wxTAB_TRAVERSAL, 0, nullptr);
        button->SetBackgroundColour(wxColour(250, 250, 250));
        button->SetForegroundColour(*wxBLACK);
        return button;
    }
};

// Dark pixels of the text (anti-aliased text has some that are not fully black).
int textPixels(const wxImage& image, const Rgb& colour) {
    // The tolerance of 60 lets in the pixels at the edges of the letters that are nearly of the
    // text's colour.
    return countColour(image, colour, 60);
}

TEST_F(TextButtons, TheDialogButtonShowsEveryState) {
    wxDialogButton* button = dialogButton("&Next");
    const Rgb background{250, 250, 250};
    const wxImage normal = render(*button);
    addToSheet("wxDialogButton", "normal", normal);
    EXPECT_EQ(pixel(normal, 1, 18), background);
    EXPECT_EQ(countColour(normal, kHoverFill), 0);
    EXPECT_GT(textPixels(normal, Rgb{0, 0, 0}), 20);

    hover(*button, true);
    const wxImage hovered = render(*button);
    addToSheet("wxDialogButton", "hover", hovered);
    EXPECT_EQ(pixel(hovered, 1, 18), kHoverFill);  // filled, no frame
    EXPECT_EQ(pixel(hovered, 60, 2), kHoverFill);
    EXPECT_GT(textPixels(hovered, kWhite), 20);

    // Pressed while still hovered: the press look must replace the hover fill by a frame round the
    // normal face.
    pressLeft(*button);
    const wxImage pressed = render(*button);
    addToSheet("wxDialogButton", "pressed", pressed);
    EXPECT_EQ(pixel(pressed, 1, 18), kHoverFill);  // the 5-pixel frame reaches 2 pixels inside
    EXPECT_EQ(pixel(pressed, 60, 6), background);  // the unhovered face inside it
    EXPECT_GT(textPixels(pressed, Rgb{0, 0, 0}), 20);  // and the label in the control's own colour on it
    releaseLeft(*button);
    // Release and leave both have to be undone first, otherwise the focus frame would be mixed
    // with the earlier states.
    hover(*button, false);

    focus(*button, true);
    const wxImage focused = render(*button);
    addToSheet("wxDialogButton", "focused", focused);
    EXPECT_EQ(pixel(focused, 0, 18), kHoverFill);
    EXPECT_EQ(pixel(focused, 4, 18), background);  // 3 pixels: 1 or 2 inside, never 4

    // The focus is kept on purpose, to show that disabling suppresses its frame.
    button->Enable(false);
    const wxImage disabled = render(*button);
    addToSheet("wxDialogButton", "disabled, focused", disabled);
    EXPECT_EQ(countColour(disabled, kHoverFill), 0);  // no frame even with the focus
    EXPECT_GT(textPixels(disabled, kDisabledText), 20);
    // No black may remain, so the label is drawn in the disabled colour alone and not over the
    // normal one.
    EXPECT_EQ(countColour(disabled, Rgb{0, 0, 0}, 20), 0);
}

TEST_F(TextButtons, TheMnemonicIsUnderlinedOnlyWhileAltIsHeld) {
    wxDialogButton* button = dialogButton("&Next");
    const Rgb face{250, 250, 250};
    const wxImage plain = render(*button);
    // The last argument is the Alt state carried by the key event; the button takes it from there.
    pressKey(*button, 'N', true);
    const wxImage withAlt = render(*button);
    addToSheet("wxDialogButton", "Alt held", withAlt);
    // The underline lies below the text, under the left part (N) only.
    EXPECT_GT(lowestInkRow(withAlt, face, 40, 60), lowestInkRow(plain, face, 40, 60));
    // Columns 66 to 80 lie under later letters. Their lowest ink must not move, or the line would
    // run under more than the mnemonic.
    EXPECT_EQ(lowestInkRow(withAlt, face, 66, 80), lowestInkRow(plain, face, 66, 80));
    // A key event without Alt has to take the underline away again.
    pressKey(*button, 'N', false);
    EXPECT_EQ(lowestInkRow(render(*button), face, 40, 60), lowestInkRow(plain, face, 40, 60));
}

TEST_F(TextButtons, LinkButtonsUnderlineAndChangeColourByState) {
    const uint32_t focusPair[2] = {0, 0xff0000ffu};  // red when focused
    auto* link = new wxLinkStyledButton(page(), 101, "Read the licence", wxPoint(10, 60), wxSize(160, 28),
                                        kDisabledPair, focusPair, wxTAB_TRAVERSAL, nullptr);
    link->SetForegroundColour(wxColour(0, 0, 200));
    const wxImage normal = render(*link);
    addToSheet("wxLinkStyledButton", "normal", normal);
    EXPECT_EQ(pixel(normal, 1, 1), rgbOf(kPageColour));  // the parent's background
    EXPECT_GT(countColour(normal, Rgb{0, 0, 200}, 40), 30);
    focus(*link, true);
    const wxImage focused = render(*link);
    addToSheet("wxLinkStyledButton", "focused", focused);
    EXPECT_GT(countColour(focused, Rgb{255, 0, 0}, 40), 30);
    // The link still has the focus, so the grey text shows that the disabled colour outranks the
    // focus colour.
    link->Enable(false);
    const wxImage disabled = render(*link);
    addToSheet("wxLinkStyledButton", "disabled", disabled);
    EXPECT_GT(countColour(disabled, kDisabledText, 30), 30);

    const uint32_t textPair[2] = {0, 0xff008000u};
    auto* special = new wxSpecialLinkButton(page(), 102, "www.example.org", wxPoint(10, 100), wxSize(160, 28),
                                            textPair, nullptr, 0, 0, nullptr);
    const wxImage plain = render(*special);
    hover(*special, true);
    const wxImage hovered = render(*special);
    addToSheet("wxSpecialLinkButton", "normal", plain);
    addToSheet("wxSpecialLinkButton", "hover", hovered);
    EXPECT_GT(countColour(plain, Rgb{0, 128, 0}, 40), 30);
    const Rgb parent = rgbOf(kPageColour);
    // The underline alone must add more than 60 pixels, far more than one letter's width could
    // give.
    EXPECT_GT(countInk(hovered, parent), countInk(plain, parent) + 60);  // underlined under the whole text
    special->Enable(false);
    const wxImage disabledLink = render(*special);  // the same colour when disabled
    // The pointer is still over the link, so the disabled picture is compared with the hovered
    // one. Against the plain one the underline would make the counts differ.
    EXPECT_EQ(countColour(disabledLink, Rgb{0, 128, 0}, 40), countColour(hovered, Rgb{0, 128, 0}, 40));
}

TEST_F(TextButtons, ALongSpecialLinkIsClippedAtBothSides) {
    const uint32_t textPair[2] = {0, 0xff000000u};
    auto* special = new wxSpecialLinkButton(page(), 102, "a label much longer than its button", wxPoint(10, 10),
                                            wxSize(60, 24), textPair, nullptr, 0, 0, nullptr);
    // The label is far wider than the 60 pixels of the button, so ink is looked for in the
    // outermost 8 columns of each side.
    const wxImage image = render(*special);
    addToSheet("wxSpecialLinkButton", "clipped", image);
    // Centred with a negative start: the text runs out at both edges.
    EXPECT_GT(countInk(image, rgbOf(kPageColour), wxRect(0, 0, 8, 24)), 0);
    EXPECT_GT(countInk(image, rgbOf(kPageColour), wxRect(52, 0, 8, 24)), 0);
}

TEST_F(TextButtons, TheBrowseButtonsDotsFollowTheScale) {
    const uint32_t facePair[2] = {0xffe0e0e0u, 0xff202020u};
    // The first entry is the same blue as kHoverFill, which is what the hover and press checks
    // below look for.
    const uint32_t pressPair[2] = {0xffd87a3cu, 0};
    for (double scale : {1.0, 2.0}) {
        // Set before the button is built and drawn, so that both see the scale. The button's own
        // size stays 40 x 30.
        setDisplayScale(scale, scale);
        auto* browse = new wxBrowseButton(page(), 103, "", wxPoint(10, 10), wxSize(40, 30), facePair, pressPair, 0, 0);
        const wxImage normal = render(*browse);
        addToSheet("wxBrowseButton", scale == 1.0 ? "normal" : "normal at 2.0", normal);
        // Dots of diameter 4 (8 at 2.0), gaps 3 (6): the middle one is centred.
        const int d = scale == 1.0 ? 4 : 8, gap = scale == 1.0 ? 3 : 6;
        EXPECT_EQ(pixel(normal, 20, 15), (Rgb{0x20, 0x20, 0x20})) << scale;
        // At 1.0 this is x = 20 - 2 - 1 - 1 = 16, between the dots; at 2.0 it is 20 - 4 - 3 - 1 =
        // 12.
        EXPECT_EQ(pixel(normal, 20 - d / 2 - gap / 2 - 1, 15), (Rgb{0xe0, 0xe0, 0xe0})) << scale;  // in a gap
        // The middle of the left dot: 20 - 2 - 3 - 2 = 13 at 1.0 and 20 - 4 - 6 - 4 = 6 at 2.0.
        EXPECT_EQ(pixel(normal, 20 - d / 2 - gap - d / 2, 15), (Rgb{0x20, 0x20, 0x20})) << scale;  // left dot
        if (scale == 1.0) {
            hover(*browse, true);
            const wxImage hovered = render(*browse);
            addToSheet("wxBrowseButton", "hover", hovered);
            EXPECT_EQ(pixel(hovered, 1, 15), kHoverFill);
            pressLeft(*browse);
            const wxImage pressed = render(*browse);
            addToSheet("wxBrowseButton", "pressed", pressed);
            EXPECT_EQ(pixel(pressed, 8, 8), kHoverFill);
        }
    }
}

} // namespace

namespace {

using namespace guitest;

// Guards the other tests here: they look at render, which would prove little if the paint handler
// drew something else.
TEST_F(TextButtons, ThePaintHandlerShowsWhatRenderDraws) {
    auto* button = new wxDialogButton(page(), 100, "Finish", wxPoint(20, 20), wxSize(120, 36), kDisabledPair,
                                      kHoverPair, wxTAB_TRAVERSAL, 0, nullptr);
    hover(*button, true);
    const wxImage shown = capture(*button);
    const wxImage drawn = render(*button);
    addToSheet("wxDialogButton", "hover (screen)", shown);
    ASSERT_EQ(shown.GetSize(), drawn.GetSize());
    EXPECT_EQ(pixel(shown, 1, 18), kHoverFill);
    // Away from the text (which the screen smooths a little differently) the two agree pixel for pixel.
    int faceDiffers = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 120; ++x) {
            // Leaves out the 80 x 24 area in the middle, so 4320 - 1920 = 2400 pixels are
            // compared.
            const bool nearText = x >= 20 && x < 100 && y >= 6 && y < 30;
            // Differences are added up and checked once, so a mismatch is reported as one number
            // and not pixel by pixel.
            faceDiffers += !nearText && pixel(drawn, x, y) != pixel(shown, x, y) ? 1 : 0;
        }
    EXPECT_EQ(faceDiffers, 0);
    EXPECT_GT(countColour(shown, kWhite, 40), 20);
}

} // namespace
