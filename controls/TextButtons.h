// The drawn text buttons of the wizard, each only a Render on top of wxCustomControl:
// wxDialogButton (the page button: hover fill, focus and press frame, underlined mnemonic while Alt is
// held), wxLinkStyledButton (an underlined link, another colour when focused), wxSpecialLinkButton (a link
// underlined while the pointer is over it) and wxBrowseButton (three dots beside a directory field).
//
//   auto* next = new wxDialogButton(page, 100, "&Next", pos, size, disabledPair, hoverPair, wxTAB_TRAVERSAL, 0, &font);
#pragma once

#include "controls/CustomControl.h"

// coloursA[1] text when disabled; coloursB[0] hover fill and focus frame; coloursB[1] text on the hover fill.
class wxDialogButton : public wxCustomControl {
public:
    wxDialogButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                   const uint32_t* colourPairA, const uint32_t* colourPairB, long style, int flags,
                   const wxFont* font);
    void Render(wxDC& dc) override;

private:
    void drawWithMnemonic(wxDC& dc);
};

// coloursA[1] text when disabled; coloursB[1] text when focused.
class wxLinkStyledButton : public wxCustomControl {
public:
    wxLinkStyledButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                       const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB, long style,
                       const wxFont* font);
    void Render(wxDC& dc) override;
};

// coloursA[1] text in every state.
class wxSpecialLinkButton : public wxCustomControl {
public:
    wxSpecialLinkButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                        const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB, long style,
                        int flags, const wxFont* font);
    void Render(wxDC& dc) override;
};

// coloursA[0] face, coloursA[1] the dots, coloursB[0] face when pressed and hover frame.
class wxBrowseButton : public wxCustomControl {
public:
    wxBrowseButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                   const uint32_t* colourPairA, const uint32_t* colourPairB, long style, int flags);
    void Render(wxDC& dc) override;
};
