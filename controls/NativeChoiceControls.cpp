/*
 * Wraps native check and radio buttons behind one settable interface. Two classes only forward to
 * wxWidgets; the third pairs a radio without text with a sibling static text and keeps the two in
 * step. Moving, enabling and setting the tooltip pass through the radio to the label, and a click
 * on the label travels back as a selection plus a hand-made radio event.
 */
#include "controls/NativeChoiceControls.h"

#include "controls/CustomStaticText.h"
#include "gui/scale/DisplayScale.h"

wxNativeCheckBox::wxNativeCheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxCheckBox(parent, id, label, position, size, style) {}

wxNativeRadioButton::wxNativeRadioButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                         const wxSize& size, long style)
    : wxRadioButton(parent, id, label, position, size, style) {}

wxCustomRadioButton::wxCustomRadioButton(wxWindow* target, wxWindow* parent, int id, const wxString& label,
                                         const wxPoint& position, const wxSize& size, long style,
                                         const wxColour& labelColour, uint32_t disabledValue)
    : eventTarget(target) {
    // Created with an empty label, so the size read below is that of the bare button.
    Create(parent, id, wxString(), position, wxDefaultSize, style, wxDefaultValidator, "radioButton");
    const wxSize text = parent->GetTextExtent(label);
    const int radioWidth = GetSize().x;
    const int gap = roundLength(3 * guiScale());
    textOffset = wxPoint(radioWidth + gap, 0);
    // With a 20 px button, a 3 px gap and 60 px of text the width is 20 + 6 + 60 = 86.
    const int width = size.x < 0 ? radioWidth + 2 * gap + text.x : size.x;
    const int height = size.y < 0 ? text.y : size.y;
    // A GTK radio button holds one child widget, its own label, so the own label is a sibling placed at
    // the offset and moved with the radio.
    labelText = static_cast<wxCustomStaticText*>(createStaticText(
        true, parent, id, label, wxPoint(position.x + textOffset.x, position.y + textOffset.y), wxDefaultSize, 0,
        disabledValue));
    if (labelText && labelColour.IsOk())
        labelText->SetForegroundColour(labelColour);
    // Runs the DoSetSize override, which needs textOffset and labelText to be set already.
    SetSize(position.x, position.y, width, height);
    if (labelText)
        labelText->Bind(wxEVT_LEFT_UP, &wxCustomRadioButton::onLabelClick, this, id);
}

void wxCustomRadioButton::onLabelClick(wxMouseEvent& event) {
    if (!IsEnabled())
        return;
    // SetValue sends no event, hence the one built below; its id is the radio's, which the label
    // shares.
    wxRadioButton::SetValue(true);
    wxCommandEvent radio(wxEVT_RADIOBUTTON, event.GetId());
    if (eventTarget)
        eventTarget->GetEventHandler()->ProcessEvent(radio);
}

bool wxCustomRadioButton::Enable(bool enable) {
    if (labelText)
        labelText->Enable(enable);
    return wxRadioButton::Enable(enable);
}

void wxCustomRadioButton::SetToolTipText(const wxString& text) {
    SetToolTip(text);
    if (labelText)
        labelText->SetToolTip(text);
}

void wxCustomRadioButton::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    wxRadioButton::DoSetSize(x, y, width, height, sizeFlags);
    if (labelText) {
        // Read back after the base call, because x or y may be a "keep" value. A radio at (40,
        // 100) with offset 23 puts the label at (63, 100).
        const wxPoint at = GetPosition() + textOffset;
        labelText->SetSize(at.x, at.y, -1, -1, wxSIZE_USE_EXISTING);
    }
}
