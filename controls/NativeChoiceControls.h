// The native check box and radio button behind wxSettableControl, and wxCustomRadioButton: a native
// radio button whose label is the installer's own static text, so that the label's colour can be set
// (a click on the label selects the radio when it is enabled). The label lies beside the radio window on
// the same parent, at textOffset from the radio's position, and follows it when it moves.
//
//   auto* radio = new wxCustomRadioButton(field, page, 201, "Typical", pos, wxSize(-1, -1), 0, labelColour, greyed);
#pragma once

#include <cstdint>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "controls/SettableControl.h"

class wxCustomStaticText;

class wxNativeCheckBox : public wxCheckBox, public wxSettableControl {
public:
    wxNativeCheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& position, const wxSize& size,
                     long style);
    void SetValue(bool value) override { wxCheckBox::SetValue(value); }
    bool GetValue() const override { return wxCheckBox::GetValue(); }
    wxWindow* GetControl() override { return this; }
};

class wxNativeRadioButton : public wxRadioButton, public wxSettableControl {
public:
    wxNativeRadioButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                        const wxSize& size, long style);
    void SetValue(bool value) override { wxRadioButton::SetValue(value); }
    bool GetValue() const override { return wxRadioButton::GetValue(); }
    wxWindow* GetControl() override { return this; }
};

class wxCustomRadioButton : public wxRadioButton, public wxSettableControl {
public:
    // A size component of -1 is computed from the label. A label colour that is not valid leaves the
    // label's colour alone.
    wxCustomRadioButton(wxWindow* eventTarget, wxWindow* parent, int id, const wxString& label,
                        const wxPoint& position, const wxSize& size, long style, const wxColour& labelColour,
                        uint32_t disabledValue);

    void SetValue(bool value) override { wxRadioButton::SetValue(value); }
    bool GetValue() const override { return wxRadioButton::GetValue(); }
    wxWindow* GetControl() override { return this; }
    bool Enable(bool enable = true) override;
    virtual void SetToolTipText(const wxString& text);

    wxCustomStaticText* labelText = nullptr;
    wxPoint textOffset;
    wxWindow* eventTarget = nullptr;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void onLabelClick(wxMouseEvent& event);
};
