// SplashScreen: the borderless start-up picture, a top-level frame of the picture's size centred on the
// screen that paints the picture double-buffered. The graphical interface shows it before the main frame
// and destroys it when the main frame takes over.
//
//   auto* splash = new SplashScreen(picture, picture.GetSize(), 0);
//   splash->Show();
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

class SplashScreen : public wxFrame {
public:
    SplashScreen(const wxBitmap& picture, const wxSize& size, long style);

    wxBitmap picture;
};
