#include "controls/CustomControl.h"

#include <wx/dcbuffer.h>

#include "controls/pixels/ColourMix.h"

bool wxCustomControl::mnemonicsShown = false;

RgbColour toRgb(const wxColour& colour) {
    if (!colour.IsOk())
        return {};
    return {colour.Red(), colour.Green(), colour.Blue()};
}

wxColour toWxColour(RgbColour colour) {
    return wxColour(colour.red, colour.green, colour.blue);
}

wxColour makeBlendedColour(uint32_t value, const wxColour& background) {
    return toWxColour(blendColourValue(value, toRgb(background)));
}

wxColour mixColours(const wxColour& front, const wxColour& back, float a) {
    return toWxColour(mixColours(toRgb(front), toRgb(back), a));
}

wxCustomControl::wxCustomControl(wxWindow* parent, int id, const wxString& label, const wxPoint& at,
                                 const wxSize& extent, const uint32_t* colourPairA, const uint32_t* colourPairB,
                                 long style, int controlFlags, const wxFont* givenFont)
    : position(at), size(extent), flags(controlFlags), parentWindow(parent), controlId(id) {
    // The buffered paint covers every pixel; the toolkit must not erase under it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, at, extent, style, "panel");
    const wxColour background = parentBackground();
    for (int i = 0; i < 2; ++i) {
        if (colourPairB)
            coloursB[i] = makeBlendedColour(colourPairB[i], background);
        if (colourPairA)
            coloursA[i] = makeBlendedColour(colourPairA[i], background);
    }
    Bind(wxEVT_PAINT, &wxCustomControl::onPaint, this);
    Bind(wxEVT_SET_FOCUS, &wxCustomControl::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &wxCustomControl::onFocus, this);
    Bind(wxEVT_ENTER_WINDOW, &wxCustomControl::onMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxCustomControl::onMouse, this);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { OnKeyDown(event); });
    Bind(wxEVT_KEY_UP, [](wxKeyEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &wxCustomControl::onLeftDown, this, id);
    Bind(wxEVT_LEFT_UP, &wxCustomControl::onLeftUp, this, id);
    hasMnemonic = label.Find('&') != wxNOT_FOUND;
    splitLabel(label);
    mnemonicsShown = false;
    font = givenFont ? *givenFont : (parent ? parent->GetFont() : GetFont());
}

wxCustomControl::~wxCustomControl() = default;

wxColour wxCustomControl::parentBackground() const {
    return parentWindow ? parentWindow->GetBackgroundColour() : GetBackgroundColour();
}

void wxCustomControl::splitLabel(const wxString& label) {
    const int marker = label.Find('&');
    if (marker == wxNOT_FOUND) {
        displayLabel = label;
        labelBefore.clear();
        mnemonic.clear();
        labelAfter.clear();
        return;
    }
    labelBefore = label.Left(size_t(marker));
    mnemonic = label.Mid(size_t(marker) + 1, 1);
    labelAfter = label.Mid(size_t(marker) + 1 + mnemonic.length());
    displayLabel = labelBefore + mnemonic + labelAfter;
}

void wxCustomControl::repaint() {
    Refresh();
    Update();
}

void wxCustomControl::SetLabel(const wxString& label) {
    splitLabel(label);
    repaint();
}

bool wxCustomControl::Enable(bool enable) {
    enabled = enable;
    wxPanel::Enable(enable);
    repaint();
    return enabled;
}

void wxCustomControl::DoClick(int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    if (parentWindow)
        parentWindow->GetEventHandler()->ProcessEvent(event);
}

void wxCustomControl::OnKeyDown(wxKeyEvent& event) {
    if (event.AltDown() != mnemonicsShown) {
        mnemonicsShown = event.AltDown();
        if (GetParent())
            GetParent()->Refresh();
    }
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
        DoClick(controlId);
        return;
    case WXK_LEFT:
    case WXK_UP:
        if (GetParent())
            Navigate(wxNavigationKeyEvent::IsBackward);
        return;
    case WXK_RIGHT:
    case WXK_DOWN:
        if (GetParent())
            Navigate(wxNavigationKeyEvent::IsForward);
        return;
    default:
        event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        event.Skip();
    }
}

void wxCustomControl::drawCentred(wxDC& dc, const wxString& text) const {
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

void wxCustomControl::fillFace(wxDC& dc, const wxColour& colour) const {
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void wxCustomControl::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void wxCustomControl::onFocus(wxFocusEvent& event) {
    hasFocus = event.GetEventType() == wxEVT_SET_FOCUS;
    repaint();
}

void wxCustomControl::onMouse(wxMouseEvent& event) {
    isHovered = event.GetEventType() == wxEVT_ENTER_WINDOW;
    if (isHovered)
        isPressed = event.LeftIsDown();
    repaint();
}

void wxCustomControl::onLeftDown(wxMouseEvent&) {
    if (isPressed)
        return;
    isPressed = true;
    repaint();
}

void wxCustomControl::onLeftUp(wxMouseEvent& event) {
    isPressed = false;
    DoClick(event.GetId());
}
