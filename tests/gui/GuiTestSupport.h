// What the graphical tests share: the test frame with a page of a known background colour, rendering a
// control into an image, reading pixels, and the contact sheet that collects every rendered control.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "controls/CustomControl.h"

namespace guitest {

// The page background of every test control (grey 232).
inline const wxColour kPageColour(232, 232, 232);

// The shown frame and its page; made on first use, emptied by each test's fixture.
wxFrame* frame();
wxPanel* page();
// Puts a new, empty page in place of the old one (its children and bindings go with it).
void clearPage();

// The control drawn by its Render into an image of its construction size.
wxImage render(wxCustomControl& control);
// The screen under the rectangle, read back from the X server over a connection of its own.
wxImage readScreen(const wxRect& area);
// Any window as the screen shows it (after letting it paint).
wxImage capture(wxWindow& window);
// Lets pending paint and idle events run.
void settle();

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
Rgb pixel(const wxImage& image, int x, int y);
Rgb rgbOf(const wxColour& colour);
// How many pixels of the rectangle have the colour (within `tolerance` per channel).
int countColour(const wxImage& image, const Rgb& colour, int tolerance = 0, wxRect area = wxRect());

// How many pixels of the rectangle differ from the background by more than 40 in some channel.
int countInk(const wxImage& image, const Rgb& background, wxRect area = wxRect());
// The lowest row that holds ink within the columns, or -1.
int lowestInkRow(const wxImage& image, const Rgb& background, int left, int right);

// Adds an image to the contact sheet under a row name and a state caption.
void addToSheet(const std::string& row, const std::string& caption, const wxImage& image);
// Writes the sheet as a PNG; called once at the end of the run.
bool writeSheet(const std::string& path);

// Gives each test an empty page and a display scale of 1.0.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The four looks of a button: normal, hovered, pressed, disabled (the control stays disabled). Each goes
// on the contact sheet under the row name.
struct ButtonLooks {
    wxImage normal, hovered, pressed, disabled;
};
ButtonLooks renderButtonLooks(wxCustomControl& control, const std::string& row);

// Sends the control the events that put it into a state.
void hover(wxWindow& control, bool inside);
void focus(wxWindow& control, bool focused);
void pressLeft(wxWindow& control);
void releaseLeft(wxWindow& control);
void pressKey(wxWindow& control, int keyCode, bool alt = false);

} // namespace guitest

inline std::ostream& operator<<(std::ostream& out, const guitest::Rgb& c) {
    return out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}
