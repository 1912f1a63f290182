// The own look of the special edit-box and directory fields: the entry's background and the label's
// colour follow the pointer and the focus (theme colours 22 hovered, 9 focused, 10 otherwise), and label
// and entry sit on a common bottom line.
//
//   OwnLookInput look(installer);  look.attach(label, edit);  look.reset();
#pragma once

#include <cstdint>

#include <wx/colour.h>

class InstallExchangeInfo;
class wxWindow;

class OwnLookInput {
public:
    // The five colours from the installer's theme (none without an installer).
    void takeThemeColours(InstallExchangeInfo* installer);
    // Also follows the pointer entering and leaving the entry (the field holding the look outlives both).
    void attach(wxWindow* label, wxWindow* edit);
    // The normal look: normal background and label colour, repainted at once.
    void reset();
    void onFocus(bool gained);
    void onHover(bool entered);
    // Moves the shorter of label and entry down to the other's bottom line at row y (the button, when
    // given, moves with the entry).
    void alignBottoms(int y, wxWindow* button = nullptr) const;

    bool hovered = false;
    bool focused = false;
    wxColour hoverBackground;
    wxColour focusBackground;
    wxColour normalBackground;
    wxColour focusLabelColour;
    wxColour normalLabelColour;

private:
    void apply(const wxColour& background, const wxColour& labelColour);

    wxWindow* label_ = nullptr;
    wxWindow* edit_ = nullptr;
};
