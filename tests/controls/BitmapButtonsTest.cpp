#include "controls/BitmapButtons.h"

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

// Title-bar colours: a red hover background and a white glyph, a dark red pressed background.
const uint32_t kHoverAndGlyph[2] = {0xff2020e0u, 0xffffffffu};
const uint32_t kPressed[2] = {0xff101080u, 0};
const Rgb kHoverRed{0xe0, 0x20, 0x20};
const Rgb kPressedRed{0x80, 0x10, 0x10};
const Rgb kGlyph{255, 255, 255};

class BitmapButtons : public GuiTest {};

template <class Button>
Button* titleButton() {
    auto* button = new Button(page(), 120, "", wxPoint(10, 10), wxSize(46, 40), kHoverAndGlyph, kPressed, 0, 0, nullptr);
    button->CreateStateBitmaps();
    return button;
}

// Renders the four states into the sheet and checks backgrounds and glyph colour.
// glyphPixels 0: only checks that every state shows the same glyph.
template <class Button>
void checkStates(const char* name, int glyphPixels) {
    Button* button = titleButton<Button>();
    const Rgb page = rgbOf(kPageColour);
    const auto [normal, hovered, pressed, disabled] = renderButtonLooks(*button, name);
    EXPECT_EQ(pixel(normal, 1, 1), page) << name;
    EXPECT_EQ(pixel(hovered, 1, 1), kHoverRed) << name;
    EXPECT_EQ(pixel(pressed, 1, 1), kPressedRed) << name;
    EXPECT_EQ(pixel(disabled, 1, 1), page) << name;
    if (glyphPixels == 0)
        glyphPixels = countColour(normal, kGlyph);
    EXPECT_GT(glyphPixels, 0) << name;
    EXPECT_EQ(countColour(normal, kGlyph), glyphPixels) << name;
    EXPECT_EQ(countColour(hovered, kGlyph), glyphPixels) << name;
    EXPECT_EQ(countColour(pressed, kGlyph), glyphPixels) << name;
    // Disabled: the glyph at 20 % over the page: 255 x 0.2 + 232 x 0.8 = 236.6.
    EXPECT_EQ(countColour(disabled, Rgb{236, 236, 236}), glyphPixels) << name;
}

TEST_F(BitmapButtons, TitleBarButtonsPaintTheirFourStates) {
    checkStates<wxIconizeButton>("wxIconizeButton", 22 * 2);
    clearPage();
    checkStates<wxExitButton>("wxExitButton", 0);
}

TEST_F(BitmapButtons, TheBackArrowHasAShaftAndAHead) {
    wxBackButton* back = titleButton<wxBackButton>();
    const wxImage normal = render(*back);
    addToSheet("wxBackButton", "normal", normal);
    EXPECT_EQ(pixel(normal, 23 + 5, 20), kGlyph);  // on the shaft
    EXPECT_EQ(pixel(normal, 23 - 12 + 5, 20 - 6), kGlyph);  // on the upper stroke of the head
    EXPECT_EQ(pixel(normal, 23 + 5, 20 - 6), rgbOf(kPageColour));
}

TEST_F(BitmapButtons, TheSpecialDialogButtonShowsBorderFrameAndLabel) {
    const uint32_t faceAndText[2] = {0xff606060u, 0xffffffffu};
    const uint32_t pressedAndFrame[2] = {0xffd87a3cu, 0xff00ffffu};
    auto* button = new wxSpecialDialogButton(page(), 100, "Install", wxPoint(10, 10), wxSize(120, 36), faceAndText,
                                             pressedAndFrame, wxTAB_TRAVERSAL, wxSpecialDialogButton::kFramed, nullptr);
    const Rgb face{0x60, 0x60, 0x60}, blue{0x3c, 0x7a, 0xd8}, frame{0xff, 0xff, 0};
    const wxImage unpainted = render(*button);  // no bitmaps yet: nothing but the label
    EXPECT_NE(pixel(unpainted, 1, 18), face);
    EXPECT_EQ(countColour(unpainted, frame), 0);
    button->CreateStateBitmaps();
    const auto [normal, hovered, pressed, disabled] = renderButtonLooks(*button, "wxSpecialDialogButton (framed)");
    EXPECT_EQ(pixel(normal, 0, 18), frame);
    EXPECT_EQ(pixel(normal, 1, 18), face);
    EXPECT_GT(countColour(normal, Rgb{255, 255, 255}, 30), 30);  // the label
    EXPECT_EQ(pixel(hovered, 0, 18), frame);
    EXPECT_EQ(pixel(hovered, 4, 18), blue);  // the border, R(5) pixels
    EXPECT_EQ(pixel(hovered, 5, 18), face);
    EXPECT_EQ(pixel(pressed, 5, 18), blue);  // the pressed face
    // Disabled: the face at 20 % over the page, 96 x 0.2 + 232 x 0.8 = 204.8.
    EXPECT_EQ(pixel(disabled, 5, 18), (Rgb{204, 204, 204}));
}

} // namespace
