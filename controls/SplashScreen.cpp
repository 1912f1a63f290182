#include "controls/SplashScreen.h"

#include <wx/dcbuffer.h>

SplashScreen::SplashScreen(const wxBitmap& shownPicture, const wxSize& size, long style)
    // GTK gives a window without the resize bit the size its children ask for: none here.
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, size, style | wxBORDER_NONE | wxRESIZE_BORDER, "frame"),
      picture(shownPicture) {
    SetMinClientSize(size);
    SetMaxClientSize(size);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CentreOnScreen(wxBOTH);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        if (picture.IsOk())
            dc.DrawBitmap(picture, 0, 0, false);
    });
}
