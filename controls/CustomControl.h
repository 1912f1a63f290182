// wxCustomControl: the base of the installer's own drawn controls (text buttons, bitmap and title-bar
// buttons, drawn check boxes and radio buttons). A panel that paints itself completely through Render,
// keeps the focus, hover and pressed flags, splits its label at the mnemonic marker '&', blends its two
// colour pairs over the parent's background once, and turns a left-button release or Space into a button
// event for its parent. Also the colour blending every own control uses.
//
//   const uint32_t hover[2] = {0xff3c78d8, 0xffffffff};
//   auto* button = new wxDialogButton(page, 100, "&Next", pos, size, disabled, hover, wxTAB_TRAVERSAL, 0, &font);
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/panel.h>

#include "gui/image/PixelRun.h"

// The colour of a 0xAABBGGRR value over the background, by its alpha.
wxColour makeBlendedColour(uint32_t value, const wxColour& background);
// front x a + back x (1 - a) per channel, truncated; opaque.
wxColour mixColours(const wxColour& front, const wxColour& back, float a);
// Conversions between the toolkit's colours and the pixel work's.
RgbColour toRgb(const wxColour& colour);
wxColour toWxColour(RgbColour colour);

class wxCustomControl : public wxPanel {
public:
    // colourPairA / colourPairB: two 0xAABBGGRR values each, or null for the toolkit's default colours.
    // A null font takes the parent's.
    wxCustomControl(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                    const uint32_t* colourPairA, const uint32_t* colourPairB, long style, int flags,
                    const wxFont* font);
    ~wxCustomControl() override;

    // Splits the new label at '&' (the mnemonic flag stays as it was) and repaints.
    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

    // What a click does: a button event with the id, processed at once by the parent's handler.
    virtual void DoClick(int id);
    virtual void OnKeyDown(wxKeyEvent& event);
    // Draws the whole control into the construction size.
    virtual void Render(wxDC& dc) = 0;

    // Whether mnemonic characters are drawn underlined (follows the Alt key; all own controls share it).
    static bool mnemonicsShown;

    bool hasFocus = false;
    bool isHovered = false;
    bool isPressed = false;
    wxPoint position;
    wxSize size;
    bool hasMnemonic = false;
    wxString displayLabel;
    wxString labelBefore;
    wxString mnemonic;
    wxString labelAfter;
    wxFont font;
    int flags = 0;
    bool enabled = true;
    wxColour coloursA[2];
    wxColour coloursB[2];
    wxWindow* parentWindow = nullptr;
    int controlId = 0;

protected:
    // The parent's background, over which colours are blended and greyed out.
    wxColour parentBackground() const;
    // Draws a text centred in the construction size.
    void drawCentred(wxDC& dc, const wxString& text) const;
    // Clears the context and fills the construction size with the colour, without outline.
    void fillFace(wxDC& dc, const wxColour& colour) const;

private:
    void splitLabel(const wxString& label);
    void repaint();
    void onPaint(wxPaintEvent& event);
    void onFocus(wxFocusEvent& event);
    void onMouse(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
};
