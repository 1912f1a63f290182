// Labels of the installer: wxCustomStaticText keeps a chosen colour while disabled instead of the
// platform's greyed look (the window itself stays enabled and paints the text in that colour), and
// createStaticText makes either it or a plain wxStaticText.
//
//   wxStaticText* label = createStaticText(themed, page, 600, "Destination", pos, size, 0, disabledValue);
#pragma once

#include <cstdint>

#include <wx/stattext.h>

class wxCustomStaticText : public wxStaticText {
public:
    // The disabled colour from a 0xAABBGGRR value (alpha ignored).
    wxCustomStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                       const wxSize& size, long style, uint32_t disabledValue);
    ~wxCustomStaticText() override = default;

    bool isEnabledLook = true;
    wxColour disabledColour;
    wxColour savedColour;

protected:
    void DoEnable(bool enable) override;
};

// A wxCustomStaticText when `custom`, else a plain wxStaticText; both named "staticText".
wxStaticText* createStaticText(bool custom, wxWindow* parent, int id, const wxString& label,
                               const wxPoint& position, const wxSize& size, long style, uint32_t disabledValue);
