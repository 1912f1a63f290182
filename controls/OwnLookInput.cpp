/*
 * Keeps two flags, hovered and focused, and turns each change of them into colours for an entry
 * and its label. Pointer changes arrive through handlers bound in attach, while focus changes must
 * be reported by the owner. Colours have to be taken before the first reset, and nothing is
 * painted until attach has supplied both windows.
 */
#include "controls/OwnLookInput.h"

#include <wx/window.h>

#include "description/InstallExchangeInfo.h"

namespace {

wxColour themeColour(InstallExchangeInfo* installer, int32_t index) {
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. An unset colour becomes
    // an invalid wxColour, which apply skips.
    const uint32_t value = installer != nullptr ? installer->getThemeColour(index) : kColourNotSet;
    if (value == kColourNotSet) return wxColour();
    return wxColour(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace

void OwnLookInput::takeThemeColours(InstallExchangeInfo* installer) {
    hoverBackground = themeColour(installer, 22);
    focusBackground = themeColour(installer, 9);
    normalBackground = themeColour(installer, 10);
    focusLabelColour = focusBackground;
    normalLabelColour = normalBackground;
}

void OwnLookInput::attach(wxWindow* label, wxWindow* edit) {
    label_ = label;
    edit_ = edit;
    edit->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        // Skipping lets the entry's own pointer handling run as well.
        onHover(true);
        event.Skip();
    });
    edit->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        onHover(false);
        event.Skip();
    });
}

void OwnLookInput::apply(const wxColour& background, const wxColour& labelColour) {
    if (edit_ == nullptr || label_ == nullptr) return;
    // An invalid colour leaves the window's present one in place.
    if (background.IsOk()) edit_->SetBackgroundColour(background);
    if (labelColour.IsOk()) label_->SetForegroundColour(labelColour);
    edit_->Refresh();
    label_->Refresh();
    edit_->Update();
    label_->Update();
}

void OwnLookInput::reset() {
    apply(normalBackground, normalLabelColour);
}

void OwnLookInput::onFocus(bool gained) {
    if (gained) {
        if (focused) return;
        focused = true;
        apply(focusBackground, focusLabelColour);
        return;
    }
    focused = false;
    // A pointer still resting on the entry gets the hover background back.
    apply(hovered ? hoverBackground : normalBackground, normalLabelColour);
}

void OwnLookInput::onHover(bool entered) {
    if (entered == hovered) return;
    hovered = entered;
    const wxColour& idle = entered ? hoverBackground : normalBackground;
    // Focus outranks hover: while focused, the flag is only remembered for the later loss of
    // focus.
    apply(focused ? focusBackground : idle, focused ? focusLabelColour : normalLabelColour);
}

void OwnLookInput::alignBottoms(int y, wxWindow* button) const {
    if (edit_ == nullptr || label_ == nullptr) return;
    const int labelHeight = label_->GetSize().y;
    const int editHeight = edit_->GetSize().y;
    // For y = 100, a label of 20 and an entry of 28, the entry stays at 100 and the label goes to
    // 108, so both end at 128. Both need their final sizes first.
    const int editRow = y + std::max(0, labelHeight - editHeight);
    label_->Move(label_->GetPosition().x, y + std::max(0, editHeight - labelHeight));
    edit_->Move(edit_->GetPosition().x, editRow);
    if (button != nullptr) button->Move(button->GetPosition().x, editRow);
}
