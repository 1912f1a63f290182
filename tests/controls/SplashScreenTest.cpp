/*
 * Shows a splash screen made from a generated picture and checks its size, its place in the middle
 * of the screen and one pixel.
 */
#include "controls/SplashScreen.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class SplashScreenTest : public GuiTest {};

TEST_F(SplashScreenTest, IsThePicturesSizeCentredOnTheScreen) {
    wxImage picture(300, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            picture.SetRGB(x, y, (unsigned char)(x * 255 / 299), 80, (unsigned char)(y * 2));
    auto* splash = new SplashScreen(wxBitmap(picture), wxSize(300, 120), 0);
    splash->Show();
    const wxImage shown = capture(*splash);
    addToSheet("SplashScreen", "shown (screen)", shown);
    EXPECT_EQ(splash->GetClientSize(), wxSize(300, 120));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect at = splash->GetScreenRect();
    // Halving odd sizes drops half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(at.x + at.width / 2, screen.width / 2, 1);
    EXPECT_NEAR(at.y + at.height / 2, screen.height / 2, 1);
    // From the gradient: 150 * 255 / 299 gives 127, and 60 * 2 gives 120.
    EXPECT_EQ(pixel(shown, 150, 60), (Rgb{127, 80, 120}));
    splash->Destroy();
    // A top-level window is deleted only once pending events are handled, so they are run here.
    settle();
}

} // namespace
