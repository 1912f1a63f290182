#include "controls/CustomHtmlWindow.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>

namespace {

constexpr int kRowPixels = 16;

} // namespace

wxCustomHtmlWindow::wxCustomHtmlWindow(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, position, size, style, name) {
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {}, id);
    Bind(wxEVT_PAINT, &wxCustomHtmlWindow::onPaint, this, id);
    Bind(wxEVT_SIZE, &wxCustomHtmlWindow::onSize, this, id);
}

void wxCustomHtmlWindow::onSize(wxSizeEvent& event) {
    backBuffer.reset();
    event.Skip();  // the HTML window lays its page out again
}

void wxCustomHtmlWindow::onPaint(wxPaintEvent&) {
    wxPaintDC window(this);
    wxHtmlContainerCell* cells = GetInternalRepresentation();
    if (!cells)
        return;
    const wxRect damaged = GetUpdateRegion().GetBox();
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    const wxSize client = GetClientSize();
    if (client.x < 1 || client.y < 1)
        return;
    // Also when a scroll bar came or went: that changes the client size without a size event.
    if (!backBuffer || backBuffer->GetSize() != client)
        backBuffer = std::make_unique<wxBitmap>(client.x, client.y);
    wxMemoryDC buffer(*backBuffer);
    buffer.SetBackground(wxBrush(GetBackgroundColour()));
    buffer.Clear();
    DoPrepareDC(buffer);
    buffer.SetMapMode(wxMM_TEXT);
    buffer.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxHtmlRenderingInfo info;
    wxDefaultHtmlRenderingStyle style(this);
    info.SetSelection(m_selection);
    info.SetStyle(&style);
    cells->Draw(buffer, 0, 0, damaged.y + viewY * kRowPixels, damaged.y + damaged.height - 1 + viewY * kRowPixels,
                info);
    buffer.SetDeviceOrigin(0, 0);
    window.SetDeviceOrigin(0, 0);
    window.Blit(0, damaged.y, client.x, damaged.height, &buffer, 0, damaged.y);
    buffer.SelectObject(wxNullBitmap);
}
