// The installer's drawn check box and radio button: six pictures each (unchecked, hovered, disabled, and
// the same checked), drawn at double resolution and reduced with the area-averaging scaler so that their
// edges are smooth, made once at construction. They take no keyboard input. A click on the check box
// toggles it and sends wxEVT_CHECKBOX; a click on an unchecked radio button sends wxEVT_RADIOBUTTON and
// leaves the selection to the field that owns the group.
//
//   auto* box = new wxSpecialCheckBox(page, 200, "Start now", pos, wxSize(300, 36), offPair, onPair,
//                                     0, 0, &font, hoverValue, markValue);
#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "controls/CustomControl.h"
#include "controls/SettableControl.h"

// Picture slots: 0 unchecked, 1 unchecked hovered, 2 unchecked disabled, 3 checked, 4 checked hovered,
// 5 checked disabled.
int choicePictureIndex(bool checked, bool hovered, bool enabled);

// What the drawn check box and radio button share: the value, the hover colour, the six pictures and
// how they are shown; no keyboard input.
class DrawnChoiceControl : public wxCustomControl, public wxSettableControl {
public:
    DrawnChoiceControl(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                       const uint32_t* colourPairA, const uint32_t* colourPairB, long style, int flags,
                       const wxFont* font, uint32_t hoverValue);

    // Repaints only when the value changes.
    void SetValue(bool value) override;
    bool GetValue() const override { return checked != 0; }
    wxWindow* GetControl() override { return this; }
    void OnKeyDown(wxKeyEvent& event) override;

    int checked = 0;
    wxColour hoverColour;
    std::unique_ptr<wxBitmap> stateBitmaps[6];

protected:
    // One picture at the construction size.
    virtual wxBitmap makePicture(bool isChecked, bool hovered, bool isEnabled) const = 0;
    // Makes the six pictures; the kinds call it at the end of their construction.
    void makePictures();
    // The current picture and the label at textX, vertically centred.
    void renderChoice(wxDC& dc, int textX);
    // The picture drawn at double resolution, reduced to the construction size.
    wxBitmap reduced(const wxImage& picture) const;
};

// Colour pairs: coloursA[0] face of the unchecked box, coloursA[1] outline and text when unchecked,
// coloursB[0] face of the checked box, coloursB[1] text when checked.
class wxSpecialCheckBox : public DrawnChoiceControl {
public:
    wxSpecialCheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                      const uint32_t* colourPairA, const uint32_t* colourPairB, long style, int flags,
                      const wxFont* font, uint32_t hoverValue, uint32_t markValue);

    void DoClick(int id) override;
    void Render(wxDC& dc) override;

    wxColour markColour;

protected:
    wxBitmap makePicture(bool isChecked, bool hovered, bool isEnabled) const override;
};

// Colour pairs: coloursA[0] background of the picture, coloursA[1] ring and text when unchecked,
// coloursB[0] the checked circle, coloursB[1] text when checked. Radii are in description units.
class wxSpecialRadioButton : public DrawnChoiceControl {
public:
    wxSpecialRadioButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                         const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB, long style,
                         int flags, const wxFont* font, uint32_t hoverValue, uint32_t dotValue, int haloRadius,
                         int ringRadius, int dotRadius);

    void DoClick(int id) override;
    void Render(wxDC& dc) override;

    int haloRadius;
    int ringRadius;
    int dotRadius;
    wxColour dotColour;

protected:
    wxBitmap makePicture(bool isChecked, bool hovered, bool isEnabled) const override;
};
