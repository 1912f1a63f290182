// The person in front of the virtual screen: finds a program's window by its title, clicks and types into
// it through XTest (xdotool), reads its pixels back from the X server and writes what it shows as
// screenshots onto the contact sheet. Positions are description units of the wizard's 760 x 520 page,
// scaled to the window found last. Any program's windows serve: the wizard of the Linux build or, under
// Wine, of the Windows one.
//
//   ScreenDriver screen;
//   screen.waitForWindow("Tarvo Sample Viewer");
//   screen.clickAt(605, 485);
//   screen.shoot("install-2-licence", "installation");
#pragma once

#include <chrono>
#include <string>

#include <wx/image.h>

class ScreenDriver {
public:
    // Waits until a visible window whose title holds `title` is on the screen; its geometry is kept.
    bool waitForWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool windowShown(const std::string& title);

    void clickAt(int x, int y);
    // The bottom middle of the window found last: the only button of a message box.
    void clickBottomMiddle();
    void key(const std::string& keys);
    void typeText(const std::string& text);
    // The window's pixels; the area (description units) when given.
    wxImage window(const wxRect& area = wxRect());
    // Waits until the window looks different from `before` and has stopped changing.
    wxImage waitForChange(const wxImage& before, std::chrono::milliseconds limit = std::chrono::seconds(10));
    wxImage settled();
    // Writes the window as <screenshot folder>/<name>.png and puts it on the contact sheet in row `row`.
    // The image written.
    wxImage shoot(const std::string& name, const std::string& row, bool settle = true);

    static bool samePixels(const wxImage& a, const wxImage& b);
    // Runs a shell command; its standard output.
    static std::string run(const std::string& command);
    static std::string quotedForShell(const std::string& text);

    // Where shoot writes: the build's wizard-screens folder unless WIZARD_E2E_SCREENS names another.
    static std::string screenshotFolder();

protected:
    wxRect window_;
    double scale_ = 1.0;
};
