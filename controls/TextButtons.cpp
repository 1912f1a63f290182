#include "controls/TextButtons.h"

#include <algorithm>

#include <wx/settings.h>

#include "gui/scale/DisplayScale.h"

wxDialogButton::wxDialogButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                               const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB,
                               long style, int flags, const wxFont* font)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font) {}

void wxDialogButton::Render(wxDC& dc) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (enabled && (hasFocus || isPressed))
        dc.SetPen(wxPen(coloursB[0], isPressed ? 5 : 3));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    const bool filled = enabled && isHovered && !isPressed;
    dc.SetBrush(wxBrush(filled ? coloursB[0] : GetBackgroundColour()));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(font);
    // The hover text colour belongs to the hover fill: while pressed the face is unfilled, and text in the
    // hover colour (often white) would vanish on it.
    if (enabled)
        dc.SetTextForeground(filled ? coloursB[1] : GetForegroundColour());
    else
        dc.SetTextForeground(coloursA[1]);
    if (hasMnemonic && mnemonicsShown)
        drawWithMnemonic(dc);
    else
        drawCentred(dc, displayLabel);
}

void wxDialogButton::drawWithMnemonic(wxDC& dc) {
    wxCoord wf = 0, wb = 0, hb = 0, wm = 0, hm = 0, wa = 0, ha = 0, ignored = 0;
    dc.GetTextExtent(displayLabel, &wf, &ignored);
    dc.GetTextExtent(labelBefore, &wb, &hb);
    dc.GetTextExtent(mnemonic, &wm, &hm);
    dc.GetTextExtent(labelAfter, &wa, &ha);
    const int joins = !labelBefore.empty() && !labelAfter.empty() ? 2 : 1;
    const int gap = (wf - wa - wm - wb) / joins;
    const int gapBefore = labelBefore.empty() ? 0 : gap;
    const int gapAfter = labelAfter.empty() ? 0 : gap;
    const int tw = wb + gapBefore + wm + gapAfter + wa;
    const int th = std::max({hb, ha, hm});
    const int x = (size.x - tw) / 2;
    const int y = (size.y - th) / 2;
    dc.DrawText(labelBefore, x, y);
    wxFont underlined = font;
    underlined.SetUnderlined(true);
    dc.SetFont(underlined);
    dc.DrawText(mnemonic, x + wb + gapBefore, y);
    underlined.SetUnderlined(false);
    dc.SetFont(underlined);
    dc.DrawText(labelAfter, x + wb + gapBefore + wm + gapAfter, y);
}

wxLinkStyledButton::wxLinkStyledButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                       const wxSize& size, const uint32_t* colourPairA,
                                       const uint32_t* colourPairB, long style, const wxFont* font)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, 0, font) {}

void wxLinkStyledButton::Render(wxDC& dc) {
    fillFace(dc, GetParent() ? GetParent()->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    wxFont underlined = font;
    underlined.SetUnderlined(true);
    dc.SetFont(underlined);
    if (enabled)
        dc.SetTextForeground(hasFocus ? coloursB[1] : GetForegroundColour());
    else
        dc.SetTextForeground(coloursA[1]);
    drawCentred(dc, displayLabel);
}

wxSpecialLinkButton::wxSpecialLinkButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                         const wxSize& size, const uint32_t* colourPairA,
                                         const uint32_t* colourPairB, long style, int flags, const wxFont* font)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font) {}

void wxSpecialLinkButton::Render(wxDC& dc) {
    if (!parentWindow)
        return;
    fillFace(dc, parentWindow->GetBackgroundColour());
    wxFont linkFont = font;
    linkFont.SetUnderlined(isHovered);
    dc.SetFont(linkFont);
    dc.SetTextForeground(coloursA[1]);
    drawCentred(dc, displayLabel);
}

wxBrowseButton::wxBrowseButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                               const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB,
                               long style, int flags)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, nullptr) {}

void wxBrowseButton::Render(wxDC& dc) {
    const double s = guiScale();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (isHovered && !isPressed)
        dc.SetPen(wxPen(coloursB[0], roundLength(5 * s)));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(isPressed ? coloursB[0] : coloursA[0]));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(coloursA[1]));
    const int r = roundLength(2 * s);
    const int d = 2 * r;
    const int gap = roundLength(3 * s);
    const int cx = size.x / 2;
    const int top = size.y / 2 - r;
    for (int x : {cx - r, cx - r - d - gap, cx + r + gap})
        dc.DrawEllipse(x, top, d, d);
}
