// wxCustomHtmlWindow: the HTML view of the pages with its own double-buffered painting. It keeps a back
// buffer of its client size between paints (dropped on every resize) and repaints only the damaged band,
// ignoring erase events, so scrolling and partial repaints neither flicker nor re-render the page.
//
//   auto* view = new wxCustomHtmlWindow(page, 300, pos, size, wxHW_SCROLLBAR_AUTO, "htmlWindow");
//   view->SetPage(html);
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/html/htmlwin.h>

class wxCustomHtmlWindow : public wxHtmlWindow {
public:
    wxCustomHtmlWindow(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style,
                       const wxString& name);

    std::unique_ptr<wxBitmap> backBuffer;

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
};
