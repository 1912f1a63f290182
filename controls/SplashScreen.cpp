#include "controls/SplashScreen.h"

#include <wx/dcbuffer.h>

SplashScreen::SplashScreen(const wxBitmap& shownPicture, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, size, style, "frame"), picture(shownPicture) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CentreOnScreen(wxBOTH);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        if (picture.IsOk())
            dc.DrawBitmap(picture, 0, 0, false);
    });
}
