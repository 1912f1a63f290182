// The buttons of a page: one built from its description record, what pressing it does, the mnemonic
// accelerators and where the keyboard focus goes after a page change.
#include "wizard/MainFrame.h"

#include <algorithm>
#include <cctype>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "app/DialogManager.h"
#include "controls/BitmapButtons.h"
#include "controls/TextButtons.h"
#include "description/ButtonRecord.h"
#include "description/Installer.h"
#include "description/UiConfiguration.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

namespace {

// A size of the description: negative ends that far before the page edge, 0 fits the label.
int32_t buttonExtent(int32_t value, int32_t position, int32_t page, int32_t labelExtent, bool link) {
    // The position is already scaled and the page size is in pixels, so only the value is scaled
    // here. With a scale of 1, page 760, position 100 and value -20 give 640, which puts the far
    // edge at 740, 20 before the page edge.
    if (value < 0)
        return scaleLength(value) - position + page;
    // The padding is added once to the whole extent, not once per side, and a link gets less of it
    // because it has no button face around its text.
    if (value == 0)
        return labelExtent + scaleLength(link ? 4 : 10);
    return scaleLength(value);
}

} // namespace

// Searches the dialog's buttons before the sub-dialog's and returns null when neither list has the
// id. The pointer leads into the vector itself, so it must not be kept across anything that adds
// to, empties or rebuilds the lists.
PageButton* MainFrame::findButton(uint32_t id) {
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (button.id == id)
                return &button;
    return nullptr;
}

// Fills the list entry first, then works out font, position and extent, and last picks the window
// class from flags, style and theme. The window becomes a child of the panel, so the entry only
// refers to it. The conditions are merely stored here; nothing in this method evaluates them.
void MainFrame::createButton(PageButton& out, const ButtonRecord& record, int32_t& idCounter) {
    out.label = record.label;
    out.showCondition = record.condition;
    out.enableCondition = record.enableCondition;
    out.actions = record.action;
    out.flags = record.flags;
    out.shift = record.dialogShift;
    const ElementLayout& layout = record.layout;
    // Without an installation or its configuration this stays null. The version checks below then
    // fail, and the button keeps the font values of its record.
    const UIConfiguration* configuration = gui.exchange() ? gui.exchange()->getUIConfiguration() : nullptr;
    const bool link = (record.flags & PageButton::kLink) != 0;
    int32_t fontSize = layout.fontSize;
    int32_t weight = static_cast<int32_t>(layout.fontWeight);
    uint32_t style = layout.style;
    if (configuration && configuration->dialogButtonsVersion == 1 && !link) {
        // A font size of -1 and a weight of 0 count as not given and take these defaults, while
        // any other value of the record wins. Links have a default size of their own in the other
        // branch.
        fontSize = fontSize == -1 ? 16 : fontSize;
        weight = weight == 0 ? 3 : weight;
        if (!(record.flags & PageButton::kDefault))
            style |= 1;
    } else if (configuration && configuration->linkButtonsVersion == 1 && link) {
        fontSize = fontSize == -1 ? 15 : fontSize;
        weight = weight == 0 ? 3 : weight;
    }
    const wxFont font = makeScaledFont(fontSize, weight);
    const wxSize page = getPageSize();
    out.horizontalAnchor = static_cast<int32_t>(layout.horizontalAlignment);
    out.verticalAnchor = static_cast<int32_t>(layout.verticalAlignment);
    // For a right-aligned button layout.x is the distance from the page's right edge to the
    // button's left edge: page 760 and x 120 put it at 640 when nothing is scaled. Both
    // coordinates must be known before the extents, because a negative extent is measured from
    // them.
    out.x = out.horizontalAnchor == kAlignRight ? page.x - scaleLength(layout.x) : scaleLength(layout.x);
    out.y = out.verticalAnchor == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
    wxClientDC measure(panel);
    measure.SetFont(font);
    wxString plain = wxString::FromUTF8(record.label);
    // The mnemonic marks are not drawn as characters, so they must not add to the measured width.
    // The label handed to the window further down keeps them.
    plain.Replace("&", "");
    const wxSize text = measure.GetTextExtent(plain);
    out.width = buttonExtent(layout.width, out.x, page.x, text.x, link);
    out.height = buttonExtent(layout.height, out.y, page.y, text.y, link);
    // Each button uses up one id of the caller's counter. The same number serves as the window id,
    // so the id of a command event can go straight to findButton.
    out.id = static_cast<uint32_t>(idCounter++);

    const wxString label = wxString::FromUTF8(record.label);
    const wxPoint position(out.x, out.y);
    const wxSize size(out.width, out.height);
    const bool themed = gui.exchange() && gui.exchange()->isColourThemeUsed();
    const int id = static_cast<int>(out.id);
    // The two pairs are built differently: the normal one takes its second colour from the theme,
    // the active one takes both from the record. A normal foreground given by the record is
    // applied after the window exists, at the end of this method.
    const uint32_t normal[2] = {layout.colours[kButtonNormalColours].background,
                                themed ? gui.exchange()->getThemeColour(11) : kColourNotSet};
    const uint32_t active[2] = {layout.colours[kButtonActiveColours].background,
                                layout.colours[kButtonActiveColours].foreground};
    // The order of these cases decides when several apply. The link flag beats the title bar
    // styles, those beat the theme, and the native button is what remains for a page without a
    // theme.
    if (link && configuration && configuration->linkButtonsVersion == 1)
        out.window = new wxSpecialLinkButton(panel, id, label, position, size, normal, active, 0, 0, &font);
    else if (link)
        out.window = new wxLinkStyledButton(panel, id, label, position, size, normal, active, 0, &font);
    else if (style & kButtonStyleExit || style & kButtonStyleIconize || style & kButtonStyleBack) {
        // Several title bar bits may be set at once; exit is then chosen before iconize, and
        // iconize before back. The base pointer lets the three classes share the call that creates
        // their state bitmaps.
        TitleBarButtonBase* bar = nullptr;
        if (style & kButtonStyleExit)
            bar = new wxExitButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        else if (style & kButtonStyleIconize)
            bar = new wxIconizeButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        else
            bar = new wxBackButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        bar->CreateStateBitmaps();
        out.window = bar;
    } else if (themed && configuration && configuration->dialogButtonsVersion == 1) {
        // The lowest style bit was forced on above for buttons without kDefault, so this argument
        // tells them from the default button, whose bit stays as the record gave it.
        auto* special = new wxSpecialDialogButton(panel, id, label, position, size, normal, active, 0,
                                                  static_cast<int>(style & 1), &font);
        special->CreateStateBitmaps();
        out.window = special;
    } else if (themed) {
        out.window = new wxDialogButton(panel, id, label, position, size, normal, active, wxTAB_TRAVERSAL, 0, &font);
    } else {
        auto* native = new wxButton(panel, id, label, position, size, 0, wxDefaultValidator, "button");
        native->SetFont(font);
        out.window = native;
    }
    // Native buttons of an unthemed page keep the platform's colours even if the record names
    // some. In a themed page, a colour that is not set leaves the one the class chose.
    if (themed) {
        if (layout.colours[kButtonNormalColours].foreground != kColourNotSet)
            out.window->SetForegroundColour(colourOf(layout.colours[kButtonNormalColours].foreground));
        if (layout.colours[kButtonNormalColours].background != kColourNotSet)
            out.window->SetBackgroundColour(colourOf(layout.colours[kButtonNormalColours].background));
    }
}

// Accelerator commands arrive here with either a button's id or kEnterCommand. The latter is no
// button id, so it is turned into a focus move or into the default button's id before anything is
// pressed.
void MainFrame::onButton(wxCommandEvent& event) {
    if (!gui.exchange())
        return;
    int id = event.GetId();
    if (id == kEnterCommand) {
        if (enterMovesFocus) {
            if (wxWindow* focused = wxWindow::FindFocus(); focused && focused->GetParent())
                focused->GetParent()->Navigate();
            return;
        }
        id = static_cast<int>(defaultButtonId);
    }
    pressButton(static_cast<uint32_t>(id));
}

// The common path for accelerators, Enter, Escape and mnemonics. An unknown id or a disabled
// window makes it do nothing, so callers need not check first. A button with both flags runs its
// actions and then shifts; one with neither has no effect.
void MainFrame::pressButton(uint32_t id) {
    PageButton* button = findButton(id);
    DialogManager* manager = gui.getDialogManager();
    if (!button || !manager || (button->window && !button->window->IsEnabled()))
        return;
    // The press may rebuild the page, which empties the lists: work on a copy.
    const PageButton pressed = *button;
    if (pressed.flags & PageButton::kHasActions) {
        manager->performButtonActions(pressed.actions.c_str());
        // Only a button that stays on its page refreshes it here. The position is read after the
        // actions, so the refresh applies to the dialog that is current by then, and refocus runs
        // last because it needs the updated visibility of the buttons.
        if (!(pressed.flags & PageButton::kMoves)) {
            lastPressedButton = pressed.window;
            const DialogPosition position = manager->getCurrentDialogPosition();
            gui.updateDialog(position.dialog, position.subDialog, 31, 1);
            refocus(false);
            return;
        }
    }
    if (!(pressed.flags & PageButton::kMoves))
        return;
    manager->shiftDialog(pressed.shift);
}

// Each command flips the state, so the first one reports Alt as down and the next as up. The key
// event is a local object, therefore a clone is queued; wxQueueEvent takes ownership of it and the
// button receives it later from the event loop.
void MainFrame::onAltToggle(wxCommandEvent&) {
    altState = !altState;
    PageButton* button = findButton(defaultButtonId);
    if (!button || !button->window)
        return;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetAltDown(altState);
    key.m_keyCode = WXK_ALT;
    wxQueueEvent(button->window, key.Clone());
}

// Takes the character after the first '&' of each label: "&Next" gives Alt+N. It reads the lists
// as they are now, so it has to run after the page's buttons have been created.
void MainFrame::buildButtonAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    bool found = false;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            const size_t mark = button.label.find('&');
            // The second test catches a label that ends in '&', where there is no character to
            // read after the mark.
            if (mark == std::string::npos || mark + 1 >= button.label.size()) {
                entries.emplace_back();
                continue;
            }
            entries.emplace_back(wxACCEL_ALT, static_cast<unsigned char>(button.label[mark + 1]),
                                 static_cast<int>(button.id));
            // A pressed accelerator comes in as a menu command carrying the button's id, so
            // onButton can pass it on like any other id.
            Bind(wxEVT_MENU, &MainFrame::onButton, this, static_cast<int>(button.id));
            found = true;
        }
    }
    if (!found)
        return;
    // These two entries accompany the mnemonics and are not tied to a button's id: onButton
    // resolves kEnterCommand when the key is pressed, so it follows the default button of that
    // moment.
    entries.emplace_back(wxACCEL_NORMAL, WXK_RETURN, kEnterCommand);
    entries.emplace_back(wxACCEL_ALT, WXK_ALT, kAltCommand);
    wxAcceleratorTable table(static_cast<int>(entries.size()), entries.data());
    if (table.IsOk())
        SetAcceleratorTable(table);
}

// Picks its target in three steps: the last pressed button if it can still take the focus, then a
// usable default button, then the first usable button of the page. With force it also takes the
// focus away from a field in use.
void MainFrame::refocus(bool force) {
    wxWindow* focused = wxWindow::FindFocus();
    // A page change takes away the focused button: the focus is then nowhere, or on a hidden window of the
    // old page, and belongs to the new page's button as much as when it was inside.
    const bool inside = !focused || ((focused == this || IsDescendant(focused)) &&
                                     (!focused->IsShownOnScreen() || focused == this || focused == panel));
    if (!inside && !force)
        return;
    auto usable = [](wxWindow* window) { return window && window->IsShown() && window->IsEnabled(); };
    wxWindow* target = usable(lastPressedButton) ? lastPressedButton : nullptr;
    // The loop runs to its end even when a target is already known, because it also records
    // defaultButtonId. If several buttons carry the flag the last one counts, so a sub-dialog's
    // default replaces that of its dialog.
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            if (!(button.flags & PageButton::kDefault))
                continue;
            defaultButtonId = button.id;
            if (!target && usable(button.window))
                target = button.window;
        }
    }
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (!target && usable(button.window))
                target = button.window;
    if (target)
        target->SetFocus();
}

std::vector<wxWindow*> MainFrame::tabOrder() {
    std::vector<wxWindow*> fields, buttons;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (button.window)
                buttons.push_back(button.window);
    // Every direct child of the panel that is not a listed button counts as a field here,
    // including texts and lines. Hidden windows are in the result too; moveFocus filters them out
    // itself.
    for (wxWindow* child : panel->GetChildren())
        if (std::find(buttons.begin(), buttons.end(), child) == buttons.end())
            fields.push_back(child);
    const auto readingOrder = [](const wxWindow* a, const wxWindow* b) {
        const wxPoint pa = a->GetPosition(), pb = b->GetPosition();
        // Windows share a row only if their top edges are equal. Positions (300,40), (20,40) and
        // (20,10) come out as (20,10), (20,40), (300,40).
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    };
    // The stable sort keeps windows at the same position in their existing order, so repeated
    // calls give the same sequence.
    std::stable_sort(fields.begin(), fields.end(), readingOrder);
    std::stable_sort(buttons.begin(), buttons.end(), readingOrder);
    fields.insert(fields.end(), buttons.begin(), buttons.end());
    return fields;
}

// Chains each window behind its predecessor, which turns the computed order into the toolkit's
// own, the one Navigate follows. Starting at 1 leaves an empty or single-entry list alone.
void MainFrame::orderTabs() {
    const std::vector<wxWindow*> order = tabOrder();
    for (size_t i = 1; i < order.size(); ++i)
        order[i]->MoveAfterInTabOrder(order[i - 1]);
}

namespace {

// A window that Tab stops at: the panels that only hold a page's label do not count.
bool takesTabStop(wxWindow* window) {
    // The class comparison is exact, so a derived panel with class information of its own can
    // still be a stop, and so can a plain panel without children.
    return window->IsShown() && window->IsEnabled() && window->AcceptsFocusFromKeyboard() &&
           !(window->GetClassInfo() == wxCLASSINFO(wxPanel) && !window->GetChildren().empty());
}

} // namespace

void MainFrame::moveFocus(bool forward) {
    std::vector<wxWindow*> stops;
    for (wxWindow* window : tabOrder())
        if (takesTabStop(window))
            stops.push_back(window);
    // Besides there being nothing to focus, an empty list would make the modulo below divide by
    // zero.
    if (stops.empty())
        return;
    wxWindow* focused = wxWindow::FindFocus();
    // A field's text control is a child of the page like its button; any other focus starts from the ends.
    auto at = std::find(stops.begin(), stops.end(), focused);
    // With four stops, going forward from index 3 gives 4 % 4 = 0, and going back from 0 gives (0
    // + 4 - 1) % 4 = 3. Adding the size before subtracting keeps the unsigned index from running
    // below zero.
    size_t next = 0;
    if (at == stops.end())
        next = forward ? 0 : stops.size() - 1;
    else if (forward)
        next = (static_cast<size_t>(at - stops.begin()) + 1) % stops.size();
    else
        next = (static_cast<size_t>(at - stops.begin()) + stops.size() - 1) % stops.size();
    stops[next]->SetFocus();
}

// The null test matters when nothing has the focus: an entry that has no window would otherwise
// match the null pointer.
PageButton* MainFrame::buttonOfWindow(const wxWindow* window) {
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (window && button.window == window)
                return &button;
    return nullptr;
}

namespace {

bool usableButton(const PageButton& button) {
    return button.window && button.window->IsShown() && button.window->IsEnabled();
}

// Compares whole actions, trimmed and without regard to case: "Save; cancel" matches, "CancelAll"
// does not.
bool hasCancelAction(const std::string& actions) {
    wxArrayString items = wxSplit(wxString::FromUTF8(actions), ';');
    for (const wxString& item : items)
        if (item.Strip(wxString::both).IsSameAs("Cancel", false))
            return true;
    return false;
}

} // namespace

// Finds the button that Escape stands for. An ordinary button is returned at once, while the first
// matching title bar button is only remembered and used when the page has no other. Hidden and
// disabled buttons are passed over.
PageButton* MainFrame::cancelButton() {
    PageButton* titleBarButton = nullptr;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            if (!usableButton(button) || !(button.flags & PageButton::kHasActions) || !hasCancelAction(button.actions))
                continue;
            if (!dynamic_cast<TitleBarButtonBase*>(button.window))
                return &button;
            titleBarButton = titleBarButton ? titleBarButton : &button;
        }
    }
    return titleBarButton;
}

PageButton* MainFrame::mnemonicButton(int key) {
    // Key codes of special keys lie above the character range, and std::toupper is only defined
    // for values that fit an unsigned char.
    if (key <= 0 || key > 255)
        return nullptr;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            const size_t mark = button.label.find('&');
            // Unusable buttons are skipped rather than ending the search, so a hidden button does
            // not block a visible one with the same letter.
            if (mark == std::string::npos || mark + 1 >= button.label.size() || !usableButton(button))
                continue;
            const int letter = static_cast<unsigned char>(button.label[mark + 1]);
            if (std::toupper(letter) == std::toupper(key))
                return &button;
        }
    }
    return nullptr;
}

// Sees a key before the focused control does. Skip passes it on to that control, and returning
// without Skip consumes it, so each branch has to decide which of the two it wants. Without an
// installation every key is passed on.
void MainFrame::onCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (gui.exchange() && key == WXK_TAB && (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT)) {
        // The direction is stored before the focus moves, because a panel that receives the focus
        // during the move hands it on in this direction.
        navigationForward = modifiers == wxMOD_NONE;
        moveFocus(navigationForward);
        return;
    }
    if (!gui.exchange() || (modifiers != wxMOD_NONE && modifiers != wxMOD_ALT)) {
        event.Skip();
        return;
    }
    if (modifiers == wxMOD_ALT) {
        // The mnemonic works wherever the focus is, a text field included.
        if (PageButton* button = mnemonicButton(key))
            pressButton(button->id);
        else
            event.Skip();
        return;
    }
    // Escape is consumed even if the page has no usable cancel button, so it never reaches the
    // focused control.
    if (key == WXK_ESCAPE) {
        if (PageButton* button = cancelButton())
            pressButton(button->id);
        return;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    wxWindow* focused = wxWindow::FindFocus();
    // A focused button takes Enter for itself, ahead of the default button.
    if (PageButton* button = buttonOfWindow(focused)) {
        pressButton(button->id);
        return;
    }
    // An editable multi-line text needs Enter for its line breaks. A read-only one does not, so
    // there the key goes on to the rules below.
    if (auto* text = dynamic_cast<wxTextCtrl*>(focused); text && text->IsMultiLine() && text->IsEditable()) {
        event.Skip();
        return;
    }
    // The same rule as for kEnterCommand in onButton; the two places must agree, since Enter can
    // arrive by either way.
    if (enterMovesFocus && focused && focused->GetParent()) {
        focused->GetParent()->Navigate();
        return;
    }
    pressButton(defaultButtonId);
}
