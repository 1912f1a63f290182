// wxSettableControl: what the check-box and radio-button fields need of their control, so that a field
// works with the drawn kinds (wxSpecialCheckBox, wxSpecialRadioButton), the native ones
// (wxNativeCheckBox, wxNativeRadioButton) and the native radio with a colourable label
// (wxCustomRadioButton) alike.
//
//   wxSettableControl* box = new wxNativeCheckBox(page, 200, "Desktop icon", pos, size, 0);
//   box->SetValue(true);
//   box->GetControl()->Enable(false);
#pragma once

class wxWindow;

class wxSettableControl {
public:
    virtual ~wxSettableControl() = default;
    virtual void SetValue(bool value) = 0;
    virtual bool GetValue() const = 0;
    // The control's own window, for layout, showing, enabling and tooltips.
    virtual wxWindow* GetControl() = 0;
};
