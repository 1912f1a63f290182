#include "controls/CustomStaticText.h"

wxCustomStaticText::wxCustomStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                       const wxSize& size, long style, uint32_t disabledValue)
    : wxStaticText(parent, id, label, position, size, style, "staticText"),
      disabledColour(uint8_t(disabledValue), uint8_t(disabledValue >> 8), uint8_t(disabledValue >> 16)) {}

void wxCustomStaticText::DoEnable(bool enable) {
    if (enable == isEnabledLook)
        return;
    isEnabledLook = enable;
    if (enable) {
        SetForegroundColour(savedColour);
    } else {
        savedColour = GetForegroundColour();
        SetForegroundColour(disabledColour);
    }
    Refresh();
}

wxStaticText* createStaticText(bool custom, wxWindow* parent, int id, const wxString& label,
                               const wxPoint& position, const wxSize& size, long style, uint32_t disabledValue) {
    if (custom)
        return new wxCustomStaticText(parent, id, label, position, size, style, disabledValue);
    return new wxStaticText(parent, id, label, position, size, style, "staticText");
}
